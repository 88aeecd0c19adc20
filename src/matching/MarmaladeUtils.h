#pragma once

namespace Toffola::Scripts::Items {

class Item;
class MarmaladeFly;

// The claim filter of the flies' target search.
class MarmaladeUtils {
  public:
    // The item exists, is unclaimed or claimed by this fly, is not the fly's own marmalade and
    // is not being destroyed.
    static bool MarmaladeCondition(const Item* item, const MarmaladeFly& fly);
};

}  // namespace Toffola::Scripts::Items

#pragma once

#include <vector>

#include "board/ItemMatch.h"

namespace Toffola::Scripts::Level {
class FieldBoard;
}

namespace Toffola::Scripts::Items {

class Item;

// What the items ask of the match finder: the groups formed around one item (the swap's
// acceptance test and the landing check) and on a whole field (a new field's first matches). The
// level's match finder implements it; until one is set the items use the plain line scan
// (ItemLineScan).
class ItemMatchFinder {
  public:
    virtual ~ItemMatchFinder() = default;
    virtual std::vector<ItemMatch> GetMatchesAround(Item& item) = 0;
    // Every group on the field (the whole-field scan of the initial match removal).
    virtual std::vector<ItemMatch> GetCombines(Level::FieldBoard& field) = 0;
};

}  // namespace Toffola::Scripts::Items

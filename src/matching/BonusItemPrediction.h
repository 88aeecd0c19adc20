#pragma once

#include <vector>

#include "board/ItemsTypes.h"

namespace Toffola::Scripts::Items {
class Item;
}
namespace Toffola::Scripts::Level {
class FieldBoard;
}

namespace Toffola::Scripts::System::Combiner {

class CombineManager;

// Looks for a swap of two neighbours that forms a given bonus (the tutorial presenter asks
// for one to show).
class BonusItemPrediction {
  public:
    explicit BonusItemPrediction(CombineManager& manager) : manager_(manager) {}

    // On the controller's active field: a horizontal swap if one forms `itemType`, else a
    // vertical one; empty when none or when there is no active field.
    std::vector<Items::Item*> IsItemPredicted(Items::ItemsTypes itemType);

    // The first swap of an item with its right (`right`) or lower neighbour, in the field's
    // square order, that forms a group of `itemType` (either striped kind fits a striped
    // one): the group's members followed by the two swapped items, and the hint (the item
    // whose colour the group has, and the direction towards its partner) goes to the
    // move-hint marker. Empty when no swap does. The board is left as it was.
    std::vector<Items::Item*> PridictCombines(Level::FieldBoard& field, bool right,
                                              Items::ItemsTypes itemType);

  private:
    CombineManager& manager_;
};

}  // namespace Toffola::Scripts::System::Combiner

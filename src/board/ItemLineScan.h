#pragma once

#include <vector>

#include "board/ItemMatchFinder.h"
#include "platform/routines/Routine.h"

namespace Toffola::Scripts::Level {
class FieldBoard;
}

namespace Toffola::Scripts::Items {

// The plain line scan the items use when the level has no match finder: runs of three or more
// items of one colour in a row or a column through an item. It forms no bonus.
class ItemLineScan : public ItemMatchFinder {
  public:
    std::vector<ItemMatch> GetMatchesAround(Item& item) override;
    // Every line of the field.
    std::vector<ItemMatch> GetCombines(Level::FieldBoard& field) override;

    // The initial match removal of a new field: while the level's match finder (this scan when
    // there is none) finds groups, their items get new colours, authored items excepted; then
    // the items are shown and, once nothing falls, the level is told (SetWaitForPopup).
    static Platform::Routine DeleteMatches(Level::FieldBoard& field);
};

}  // namespace Toffola::Scripts::Items

#pragma once

#include <span>
#include <vector>

#include "board/IntVector2.h"
#include "board/ItemsTypes.h"

namespace Toffola::Scripts::Items {
class Item;
}

namespace Toffola::Scripts::System::Combiner {

// One group of like items and the bonus it forms. Members are raw pointers: a group is valid
// for the call that produced it; a caller that waits keeps Refs of the members instead.
class Combine {
  public:
    Items::Item* addingItem = nullptr;
    std::vector<Items::Item*> items;  // in the order they were added; may list an item twice
    // Each member's (column, row) as MatchRules::PositionOf gave it when it was added, in the
    // order of `items`: shape and line questions read these instead of each item's square.
    std::vector<Level::IntVector2> positions;
    int vCount = 0;
    int hCount = 0;
    Level::IntVector2 latestItemPositionH{-1, -1};
    Level::IntVector2 latestItemPositionV{-1, -1};
    int color = 0;
    Items::ItemsTypes nextType = Items::ItemsTypes::NONE;

    // Adds `item` and keeps the running line counts: a member in a new column continues the
    // horizontal line (restarting it on a new row), one in the same column but a new row
    // continues the vertical line (restarting it on a new column).
    void AddingItem(Items::Item* item);
    // The same, with what the caller already knows: the item's colour and position.
    void AddingItem(Items::Item* item, int itemColor, Level::IntVector2 pos);
    // Appends `other`'s members with their positions.
    void AppendMembers(const Combine& other);

    // Recounts a group built from a connected region: distinct columns and rows, or, when
    // those are equal, the most members in one row and in one column.
    void CorrectCombine();

    // Adds every item of `list` through AddingItem, then recounts.
    void ConvertToCombine(std::span<Items::Item* const> list);

    // Back to a fresh empty group, keeping the member list's storage.
    void Clear();

    bool Contains(const Items::Item* item) const;

    // Keeps only the members of the most populated row (`byRow`) or column; ties go to the
    // line whose first member comes first.
    void KeepLongestLine(bool byRow);
};

}  // namespace Toffola::Scripts::System::Combiner

#pragma once

#include "board/BoardCell.h"
#include "board/IntVector2.h"
#include "board/Item.h"
#include "board/Square.h"

namespace Toffola::Scripts::System {

// What the match finder reads of an item, in one place, so the rules of "like items" are
// written once.
class MatchRules {
  public:
    static int ColorOf(const Items::Item& item) { return item.color; }

    // The item is entering from outside the field (JustCreatedItem).
    static bool IsJustCreated(const Items::Item& item) { return item.JustCreatedItem(); }

    // Falling or being destroyed: the scan passes over such items.
    static bool IsBusy(const Items::Item& item) { return item.falling || item.destroying; }

    // Ingredients and multicolours never extend a line or a region.
    static bool IsLineBreaker(const Items::Item& item) { return IsLineBreaker(item.currentType); }
    static bool IsLineBreaker(Items::ItemsTypes kind) {
        return Level::BoardCell::BreaksLines(kind);
    }

    // `neighbour` continues `item`'s line: both combinable, one colour, and the neighbour is
    // neither an ingredient nor a multicolour.
    static bool Matches(const Items::Item& item, const Items::Item* neighbour) {
        return neighbour && item.Combinable && neighbour->Combinable &&
               ColorOf(item) == ColorOf(*neighbour) && !IsLineBreaker(*neighbour);
    }

    // (column, row) of the item's square; (-1, -1) for an item on no square.
    static Level::IntVector2 PositionOf(const Items::Item& item) {
        const Blocks::Square* s = item.square.Get();
        return s ? Level::IntVector2{s->col, s->row} : Level::IntVector2{-1, -1};
    }
};

}  // namespace Toffola::Scripts::System

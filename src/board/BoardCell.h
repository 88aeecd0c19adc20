#pragma once

#include <cstdint>

#include "board/ItemsTypes.h"

namespace Toffola::Scripts::Blocks {
class Square;
}
namespace Toffola::Scripts::Items {
class Item;
}

namespace Toffola::Scripts::Level {

// One cell of a field as the board queries read it, kept in one array per field so that a
// scan walks plain memory instead of each square's object and item. The square lives as long
// as its field; the item is the square's own (Square::SetItem keeps it current, and the item
// clears it when it is deleted, so it reads null just when Square::Item does); the borders
// never change after the field is built. The item's colour, kind, state and whether it knows
// this cell's square as its own are copies its setters keep current; colour and kind mean
// nothing while `item` is null, and the state is then 0.
struct BoardCell {
    enum State : std::uint8_t {
        kCombinable = 1,
        kFalling = 2,
        kDestroying = 4,
        kOnItsSquare = 8,   // the item's own square is this cell's
        kLineBreaker = 16,  // BreaksLines(kind)
    };

    // Ingredients and multicolours never extend a line or a region.
    static constexpr bool BreaksLines(Items::ItemsTypes kind) {
        return kind == Items::ItemsTypes::INGREDIENT || kind == Items::ItemsTypes::MULTICOLOR;
    }

    Blocks::Square* square = nullptr;
    Items::Item* item = nullptr;
    int color = 0;
    Items::ItemsTypes kind = Items::ItemsTypes::NONE;
    std::uint8_t state = 0;    // State bits
    std::uint8_t borders = 0;  // FallGraph::Side bits blocked by borders

    bool Combinable() const { return state & kCombinable; }
    // Falling or being destroyed: the match scan passes over such items.
    bool Busy() const { return state & (kFalling | kDestroying); }
    bool OnItsSquare() const { return state & kOnItsSquare; }
};

}  // namespace Toffola::Scripts::Level

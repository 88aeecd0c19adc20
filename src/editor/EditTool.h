#pragma once

#include "board/FieldData.h"
#include "board/IntVector2.h"
#include "board/ItemsTypes.h"
#include "board/SquareTypes.h"

namespace Toffola::Editor {

// What a click on a board cell does, as the palette set it: lay a square kind (a hole with
// NONE) or an obstacle with a number of layers, set the fall direction, turn the enter square
// on or off, link a teleport (first its mouth, then where items come out), place or take away
// an authored item, or pick the squares a placed marmalade flies to (first the marmalade, then
// each target).
struct EditTool {
    enum class Kind { Square, Obstacle, Fall, Enter, Teleport, Item, ClearItem, MarmaladeTarget };

    Kind kind = Kind::Square;
    Scripts::Level::SquareTypes square = Scripts::Level::SquareTypes::EmptySquare;
    Scripts::Level::SquareTypes obstacle = Scripts::Level::SquareTypes::SolidBlock;
    int layers = 1;
    Scripts::Level::IntVector2 fall{0, -1};
    Scripts::Items::ItemsTypes item = Scripts::Items::ItemsTypes::NONE;
    int color = 0;
    // The first cell (column, row) of a two-click tool; (-1, -1) while none is picked.
    Scripts::Level::IntVector2 picked{-1, -1};

    bool HasPick() const { return picked.x >= 0; }
    // Applies the tool to cell (col, row) of `field`; true when the field changed.
    bool Apply(Scripts::Level::FieldData& field, int col, int row);
};

}  // namespace Toffola::Editor

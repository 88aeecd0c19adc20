#pragma once

#include "board/IntVector2.h"

namespace Toffola::Scripts::Items {
class Item;
}

namespace Toffola::Scripts::System::Combiner {

// One cell of a bonus pattern or of a group's shape.
struct ItemTemplate {
    Level::IntVector2 position{};    // (column, row)
    bool item = false;               // the cell is filled
    Items::Item* itemRef = nullptr;  // the board item on the cell (shapes made from a group)

    // Cells are equal when position and filled flag are.
    bool Equals(const ItemTemplate& o) const { return position == o.position && item == o.item; }
};

}  // namespace Toffola::Scripts::System::Combiner

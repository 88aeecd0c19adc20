#pragma once

#include <string>
#include <vector>

#include "board/IntVector2.h"
#include "board/ItemsTypes.h"

namespace Toffola::Scripts::Items {

// An item placed in a cell by the level's author. Every copy of a level shares these records.
struct ItemForEditor {
    int Color = 0;
    ItemsTypes ItemType = ItemsTypes::NONE;
    // The picture chosen by the author; a cell whose item has a picture or a kind other than
    // NONE gets that item when its field is built.
    std::string Texture;
    // Template of the authored item ("Item" unless the author chose another).
    std::string Item = "Item";
    bool EnableMarmaladeTargets = false;
    // Squares (column, row) a placed marmalade flies to.
    std::vector<Level::IntVector2> TargetMarmaladePositions;

    bool IsPlaced() const { return !Texture.empty() || ItemType != ItemsTypes::NONE; }
};

}  // namespace Toffola::Scripts::Items

#pragma once

#include <memory>

#include "board/IntVector2.h"
#include "board/ItemForEditor.h"
#include "board/SquareTypes.h"

namespace Toffola::Scripts::Level {

// One cell of a field as authored.
struct SquareBlocks {
    SquareTypes block = SquareTypes::NONE;  // NONE makes the cell a hole
    int blockLayer = 1;
    SquareTypes obstacle = SquareTypes::NONE;
    int obstacleLayer = 1;
    IntVector2 position{};
    // Where items leave this cell: (0, -1) down, (0, 1) up, (-1, 0) left, (1, 0) right;
    // any other value keeps items on the cell.
    IntVector2 direction{};
    bool enterSquare = false;
    bool isEnterTeleport = false;
    IntVector2 teleportCoordinatesLinked{-1, -1};  // (column, row), (-1, -1) for none
    IntVector2 teleportCoordinatesLinkedBack{-1, -1};
    std::shared_ptr<Items::ItemForEditor> item;  // shared by every copy of the level

    // A shallow copy: the copy keeps the same authored item record.
    SquareBlocks DeepCopy() const { return *this; }
};

}  // namespace Toffola::Scripts::Level

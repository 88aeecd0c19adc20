/*
 * Turns one click on a board cell into a change of the field's data. Square, obstacle, fall, enter
 * and item clicks act at once, while the teleport and marmalade tools keep their first cell in
 * `picked` and use it on a later click. The return value tells the caller whether there is
 * something to commit; a click that only moves the pick gives false. Nothing here records history,
 * so the caller commits the level afterwards.
 */
#include "editor/EditTool.h"

#include <algorithm>
#include <memory>

#include "board/BlockKinds.h"

namespace Toffola::Editor {

using Scripts::Items::ItemsTypes;
using Scripts::Level::IntVector2;
using Scripts::Level::SquareTypes;

namespace {

// The layers a kind takes, between one and its record's count.
int LayersOf(SquareTypes kind, int wanted) {
    // std::clamp needs its upper bound to be no less than its lower one, so a kind recorded with 0
    // layers counts as having 1. With 3 layers recorded, a wanted 5 becomes 3.
    const int most = std::max(1, Scripts::Blocks::BlockKinds::Of(kind).layers);
    return std::clamp(wanted, 1, most);
}

constexpr IntVector2 kNone{-1, -1};

}  // namespace

bool EditTool::Apply(Scripts::Level::FieldData& field, int col, int row) {
    auto* cell = field.GetCell(row, col);
    if (!cell) return false;
    const IntVector2 at{col, row};
    const bool hole = cell->block == SquareTypes::NONE;
    switch (kind) {
        case Kind::Square:
            cell->block = square;
            cell->blockLayer = LayersOf(square, layers);
            if (square == SquareTypes::NONE) {
                // A hole holds nothing.
                cell->obstacle = SquareTypes::NONE;
                cell->obstacleLayer = 1;
                cell->enterSquare = false;
                cell->teleportCoordinatesLinked = kNone;
                cell->item.reset();
            }
            return true;
        case Kind::Obstacle:
            if (hole) return false;
            cell->obstacle = obstacle;
            cell->obstacleLayer = obstacle == SquareTypes::NONE ? 1 : LayersOf(obstacle, layers);
            return true;
        case Kind::Fall:
            cell->direction = fall;
            return true;
        case Kind::Enter:
            if (hole) return false;
            // Being a toggle, this must run once per click; a repeat on the same cell would undo
            // it.
            cell->enterSquare = !cell->enterSquare;
            return true;
        case Kind::Teleport: {
            if (!HasPick()) {
                if (hole) return false;
                picked = at;
                return false;
            }
            // The field may have been resized or switched since the first click, so the picked
            // cell is looked up again and may be gone. GetCell takes the row first, hence y before
            // x.
            auto* mouth = field.GetCell(picked.y, picked.x);
            // The mouth clicked again takes its link away.
            if (mouth) mouth->teleportCoordinatesLinked = picked == at ? kNone : at;
            picked = kNone;
            return mouth != nullptr;
        }
        case Kind::Item: {
            if (hole) return false;
            auto placed = std::make_shared<Scripts::Items::ItemForEditor>();
            placed->ItemType = item;
            placed->Color = color;
            placed->Texture = "item_" + std::to_string(color);
            cell->item = std::move(placed);
            return true;
        }
        case Kind::ClearItem:
            if (!cell->item) return false;
            cell->item.reset();
            return true;
        case Kind::MarmaladeTarget: {
            // A second click on the picked marmalade lets it go. Without a pick, only a cell
            // holding a marmalade becomes one.
            if (!HasPick() || picked == at) {
                const bool marmalade = cell->item && cell->item->ItemType == ItemsTypes::MARMALADE;
                picked = !HasPick() && marmalade ? at : kNone;
                return false;
            }
            auto* source = field.GetCell(picked.y, picked.x);
            if (!source || !source->item) {
                picked = kNone;
                return false;
            }
            auto& targets = source->item->TargetMarmaladePositions;
            // Clicking a square already among the targets takes it out, and the flag below follows
            // whether any are left. The pick stays, so more targets can be added.
            auto it = std::find(targets.begin(), targets.end(), at);
            if (it == targets.end())
                targets.push_back(at);
            else
                targets.erase(it);
            source->item->EnableMarmaladeTargets = !targets.empty();
            return true;
        }
    }
    return false;
}

}  // namespace Toffola::Editor

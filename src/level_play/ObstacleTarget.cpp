/*
 * Keeps two separate tallies for one square kind. LiveCount walks the fields and decides whether
 * the whole target is reached, while the sub-target's count starts from the authored cells and is
 * passed to Land as each icon flight arrives.
 */
#include "level_play/ObstacleTarget.h"

#include "board/BlockKinds.h"
#include "board/FieldBoard.h"
#include "board/LevelData.h"
#include "board/Square.h"
#include "board/TargetComponent.h"
#include "level_play/TargetFields.h"
#include "level_play/TargetGUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/draw/SpriteRenderer.h"

namespace Toffola::Scripts::TargetScripts {

namespace {

// Counts layers, not cells: a cell with two marked layers of the kind adds 2, and a layer without
// a TargetComponent adds nothing.
int MarkedLayers(const Level::FieldBoard& field, Level::SquareTypes kind) {
    int n = 0;
    for (const auto& cell : field.squaresArray) {
        if (!cell) continue;
        for (const auto& layer : cell->subSquares)
            if (layer && layer->type == kind && layer->GetComponent<TargetComponent>()) ++n;
    }
    return n;
}

}  // namespace

void ObstacleTarget::InitTarget() {
    if (subTargetContainers.empty() || !subTargetContainers.front()) return;
    auto& sub = *subTargetContainers.front();
    sub.count = CountAuthoredCells([this](const Level::SquareBlocks& cell) {
        // A cell that has the kind both as block and as obstacle still counts once.
        return cell.block == kind_ || (countObstacleLayer_ && cell.obstacle == kind_);
    });
    sub.preCount = sub.count;
}

int ObstacleTarget::LiveCount() const {
    int n = 0;
    TargetFields::ForEachField(
        [&](const Level::FieldBoard& field) { n += MarkedLayers(field, kind_); });
    return n;
}

// Asks the active field alone, through its own count by type. Without an active field the result
// is 0, which IsTargetReachedSublevel reads as reached.
int ObstacleTarget::CountTargetSublevel() {
    const auto* field = TargetFields::ActiveField();
    return field ? field->CountSquaresByType(kind_) : 0;
}

void ObstacleTarget::FulfillTarget(std::span<Blocks::Square* const> squares) {
    const std::string& typeName = Blocks::BlockKinds::Of(kind_).name;
    for (Blocks::Square* square : squares) {
        if (!square || square->type != kind_) continue;
        std::shared_ptr<Level::SubTargetContainer> counted;
        for (const auto& sub : subTargetContainers)
            if (sub && sub->targetTemplate.find(typeName) != std::string::npos) {
                // The first sub-target whose template name contains the kind's name wins; the
                // match is by substring, not equality.
                counted = sub;
                break;
            }
        const auto* layer = square->GetSubSquare();
        auto* renderer =
            layer ? layer->GetComponentInChildren<Platform::SpriteRenderer>(true) : nullptr;
        const std::string icon = counted ? counted->extraObject : std::string{};
        // The callback holds its own shared pointer, so the container lives until the flight
        // lands. With no matching sub-target the flight still starts, but its landing changes
        // nothing.
        StartFlight(renderer ? renderer->sprite : nullptr, square->transform()->position(),
                    TargetGUI::GetTargetGUIPosition(icon), [counted] {
                        if (counted) Land(*counted);
                    });
    }
}

}  // namespace Toffola::Scripts::TargetScripts

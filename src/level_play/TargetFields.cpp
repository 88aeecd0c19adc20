/*
 * Gives target code one place to reach the level and its fields. Lookups read LevelManager::THIS
 * afresh on each call; without a controller, the field queries yield an empty span, null or 0.
 */
#include "level_play/TargetFields.h"

#include "board/FieldBoard.h"
#include "board/LevelData.h"
#include "level_play/LevelManager.h"

namespace Toffola::Scripts::TargetScripts {

using Level::LevelManager;

Level::LevelData* TargetFields::PlayLevel() {
    if (auto* controller = LevelManager::THIS; controller && controller->levelData)
        return controller->levelData.get();
    return Level::LevelData::THIS.get();
}

std::span<const Platform::Ref<Level::FieldBoard>> TargetFields::FieldRefs() {
    // The span views the controller's own list, so it must not outlive it.
    if (auto* controller = LevelManager::THIS) return controller->fieldBoards;
    return {};
}

Level::FieldBoard* TargetFields::ActiveField() {
    auto* controller = LevelManager::THIS;
    return controller ? controller->field() : nullptr;
}

int TargetFields::ActiveFieldIndex() {
    auto* controller = LevelManager::THIS;
    // Sub-level 3 gives index 2; the lower bound keeps a sub-level of 0 from giving -1.
    return controller ? std::max(controller->CurrentSubLevel() - 1, 0) : 0;
}

}  // namespace Toffola::Scripts::TargetScripts

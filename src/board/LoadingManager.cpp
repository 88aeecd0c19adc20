/*
 * Loads a stored level, shares it through LevelData::THIS and derives a separate copy for play
 * from it; also counts the level records in the resource list.
 */
#include "board/LoadingManager.h"

#include <regex>

#include "board/BoardServices.h"
#include "board/ScriptableLevelManager.h"

namespace Toffola::Scripts::System {

using Level::LevelData;

std::shared_ptr<LevelData> LoadingManager::LoadlLevel(int currentLevel,
                                                      const std::shared_ptr<LevelData>&) {
    auto level = Level::ScriptableLevelManager::LoadLevel(currentLevel);
    // Assigned before the null check, so a failed load also clears the level published earlier.
    LevelData::THIS = level;
    if (!level) return nullptr;
    level->LoadTargetObject();
    level->InitTargetObjects(false);
    return level;
}

std::shared_ptr<LevelData> LoadingManager::LoadForPlay(
    int currentLevel, const std::shared_ptr<LevelData>& levelData) {
    auto stored = LoadlLevel(currentLevel, levelData);
    if (!stored) return nullptr;
    auto play = stored->DeepCopyForPlay(currentLevel);
    if (!play) return nullptr;
    play->LoadTargetObject();
    play->InitTargetObjects();
    return play;
}

int LoadingManager::GetLastLevelNum() {
    // regex_match must fit the whole path: Levels/Level_12 counts, Levels/Level_012 and
    // Levels/LevelScriptable do not.
    static const std::regex levelName(R"(Levels/Level_[1-9][0-9]*)");
    int n = 0;
    for (const auto& path : Core::BoardServices::List("Levels"))
        if (std::regex_match(path, levelName)) ++n;
    return n;
}

}  // namespace Toffola::Scripts::System

#pragma once

#include <memory>

#include "board/LevelData.h"

namespace Toffola::Scripts::System {

// Turns a level number into the level a run plays.
class LoadingManager {
  public:
    // The working copy for a run of level `currentLevel` (after LoadlLevel); none when the level
    // cannot be loaded. The second argument is not used.
    static std::shared_ptr<Level::LevelData> LoadForPlay(
        int currentLevel, const std::shared_ptr<Level::LevelData>& levelData = nullptr);
    // Loads the stored level, publishes it in LevelData::THIS, attaches the catalogue and
    // initialises its target.
    static std::shared_ptr<Level::LevelData> LoadlLevel(
        int currentLevel, const std::shared_ptr<Level::LevelData>& levelData = nullptr);
    // The number of level records "Levels/Level_<n>" in the resource folder.
    static int GetLastLevelNum();
};

}  // namespace Toffola::Scripts::System

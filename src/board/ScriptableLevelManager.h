#pragma once

#include <memory>

#include "board/LevelData.h"

namespace Toffola::Scripts::Level {

// Finds a stored level by number.
class ScriptableLevelManager {
  public:
    // The level record "Levels/Level_<n>", else entry n - 1 of "Levels/LevelScriptable", copied
    // as level n. None (with one logged line naming the record, the cell and what is wrong) when
    // neither holds the level, the record is broken, or its fields cannot be built safely.
    static std::shared_ptr<LevelData> LoadLevel(int level);
};

}  // namespace Toffola::Scripts::Level

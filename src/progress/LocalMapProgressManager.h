#pragma once

#include <string>

#include "progress/IMapProgressManager.h"

namespace Toffola::Scripts::MapScripts {

// Stars in the key-value store under "Level.{0:000}.StarsCount" (written at each win).
class LocalMapProgressManager : public IMapProgressManager {
  public:
    static std::string Key(int level);
    int LoadLevelStarsCount(int level) override;
    void SaveLevelStarsCount(int level, int starsCount) override;
    void ClearLevelProgress(int level) override;
};

}  // namespace Toffola::Scripts::MapScripts

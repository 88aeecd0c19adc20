#pragma once

namespace Toffola::Scripts::MapScripts {

// Where the map keeps the stars earned per level.
class IMapProgressManager {
  public:
    virtual ~IMapProgressManager() = default;
    virtual int LoadLevelStarsCount(int level) = 0;
    virtual void SaveLevelStarsCount(int level, int starsCount) = 0;
    virtual void ClearLevelProgress(int level) = 0;
};

}  // namespace Toffola::Scripts::MapScripts

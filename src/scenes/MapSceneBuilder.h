#pragma once

#include "platform/core/Ref.h"

namespace Toffola::Scripts::MapScripts {
class LevelsMap;
}
namespace Toffola::Scripts::Core {
class InitScript;
}

namespace Toffola::Scenes {

class GameArt;

// Builds the level map scene ("map"): the winding path with one button per shipped level, the
// character at the frontier, the map camera; the wallet with its server time and life timer,
// the top bar (lives, gems, coins, score), the map buttons (settings, wheel, play) and every
// popup of the menus. Headless without art (flat boxes), drawn with the game's art in the
// window.
class MapSceneBuilder {
  public:
    struct Built {
        Platform::Ref<Scripts::MapScripts::LevelsMap> map;
        Platform::Ref<Scripts::Core::InitScript> wallet;
    };
    // World units between two level buttons along the path.
    static constexpr float kStep = 1.5f;

    // Without `network` the server time is not asked for (it stays unknown).
    static Built Build(const GameArt* art, bool network = true);
    // The number of shipped levels (Levels/Level_<n>).
    static int ShippedLevels();
};

}  // namespace Toffola::Scenes

#pragma once

#include <functional>
#include <memory>

#include "platform/core/Ref.h"

namespace Toffola::Scripts::Core {
class AI;
}
namespace Toffola::Scripts::Level {
class LevelData;
class LevelManager;
class LevelServices;
}  // namespace Toffola::Scripts::Level

namespace Toffola::Scenes {

class GameArt;

// Builds the "game" scene in the current engine: the templates and target kinds, the item pool,
// the level screen (its cards, banners, pause panel, the tutorial presenter), the wallet with
// its server time, the menus' popups of a level (the continue offer, the complete and failed
// menus, the settings, the shops), the move-hint scanner and the main camera carrying the level
// controller with the level screen's fitter. The simulator and the window build the same scene,
// with the same level services; the window adds the game's art. A reload of "game" (retry, next
// level) builds it again.
class GameSceneBuilder {
  public:
    static constexpr const char* kScene = "game";

    struct Settings {
        // None: the game scene's own (MenuLevelServices, for a guest).
        std::shared_ptr<Scripts::Level::LevelServices> services;
        // Plays these records instead of the shipped levels (a level file).
        std::function<std::shared_ptr<Scripts::Level::LevelData>(int)> levelSource;
        // The pictures the templates take; none: flat placeholders (headless).
        const GameArt* art = nullptr;
        // The built-in player makes the moves through the pointer (`--autoplay`).
        bool autoplay = false;
        // The wallet asks the time server for the date; off: nothing touches the network.
        bool network = false;
    };

    struct Built {
        Platform::Ref<Scripts::Level::LevelManager> controller;
        Platform::Ref<Scripts::Core::AI> ai;
    };

    static Built Build(const Settings& settings);
    // Opens level `n` straight into play when the controller starts, as the test-play key does.
    static void OpenLevel(int n);
};

}  // namespace Toffola::Scenes

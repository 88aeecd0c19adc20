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

// Builds the "game" scene in the current engine: the templates and target kinds, the item pool, the
// "Limit" label, the move-hint scanner and the main camera carrying the level controller. The
// simulator builds it headless; the window builds the same scene and then paints it with GameArt.
class GameSceneBuilder {
  public:
    struct Settings {
        std::shared_ptr<Scripts::Level::LevelServices> services;  // none: the controller's own
        // Plays these records instead of the shipped levels (a test level of the simulator).
        std::function<std::shared_ptr<Scripts::Level::LevelData>(int)> levelSource;
        // The pictures the templates take; none: flat placeholders (headless).
        const GameArt* art = nullptr;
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

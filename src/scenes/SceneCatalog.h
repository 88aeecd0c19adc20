#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Toffola::Scripts::Level {
class IAccountRecord;
class LevelServices;
}  // namespace Toffola::Scripts::Level

namespace Toffola::Scenes {

class GameArt;

// The game's scenes by name, in build order: "main" (the sign-in screen, build index 0),
// "game" (a level, opened at the signed-in player's frontier level, or level 1 for a guest, or
// the level chosen on the map), "AdminPanel" and "map" (the level map). A won level books into the
// signed-in record.
class SceneCatalog {
  public:
    struct Settings {
        const GameArt* art = nullptr;  // none: headless
        // The level run's services around the account record it books into; none: the level
        // end's own services.
        std::function<std::shared_ptr<Scripts::Level::LevelServices>(
            std::shared_ptr<Scripts::Level::IAccountRecord>)>
            services;
        bool connectionProbe = true;
        // Off: the map asks no time server (a run that touches no network).
        bool network = true;
    };

    static void Register(const Settings& settings);
    // Registers the scenes and asks for "main" (it opens at the end of the current frame).
    static void OpenMain(const Settings& settings);
    // The level "game" opens: the frontier level of the signed-in record (the highest shipped
    // level at most), else 1.
    static int LevelToOpen();
};

}  // namespace Toffola::Scenes

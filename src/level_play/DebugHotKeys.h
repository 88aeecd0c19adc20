#pragma once

namespace Toffola::Scripts::Level {

class LevelManager;

// The level controller's debug keys, read once a frame when the debug settings enable them:
// reshuffle, win, lose (one move or second left), restart, next field, and the back key
// (pause in play, quit on the map).
class DebugHotKeys {
  public:
    // The name of the marker object that survives the reload and restarts the level.
    static constexpr const char* kRestartMarker = "RestartLevel";

    static void Update(LevelManager& controller);
};

}  // namespace Toffola::Scripts::Level

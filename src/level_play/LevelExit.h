#pragma once

namespace Toffola::Scripts::Level {

// Leaving a level from the level screen's pause panel and the menus' popups: retry, next and
// play reload the "game" scene straight into that level (as the test-play key does), quit ends
// the game.
class LevelExit {
  public:
    static constexpr const char* kScene = "game";

    // Plays the current level again.
    static void Retry();
    // Plays the level after the current one (a level exists after it).
    static void NextLevel();
    static bool HasNextLevel();
    static void Quit();
    // Loads the "game" scene playing level `level`.
    static void Open(int level);
};

}  // namespace Toffola::Scripts::Level

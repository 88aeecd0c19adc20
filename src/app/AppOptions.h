#pragma once

#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace Toffola::App {

// Options every mode of the game takes: where the player's data and the game's resources are.
struct CommonOptions {
    std::string dataDir;    // empty: $XDG_DATA_HOME/toffola, else ~/.local/share/toffola
    std::string resources;  // empty: found next to the executable, in the prefix or the source tree

    void AddTo(CLI::App& app);
    // Points the key-value store and the resource lookup at the chosen folders, then reads the
    // square and item kinds' records. False, with one line per bad record written to `err`,
    // when a record is malformed or takes another's name or number: nothing may start then.
    bool Apply(std::ostream& err) const;
};

// `toffola [--level N | --level-file PATH] [--headless] [--max-seconds S] [--server URL]
//  [--screenshot PATH [--after S]] [--script PATH] [--width W --height H] [--frame-dt S]
//  [--autoplay [--levels N] [--outbox DIR]] [--replay FILE [--pause-at FRAME]]
//  [--replay-out FILE]`.
struct AppOptions {
    CommonOptions common;
    int level = 0;          // the level the game opens into play; 0: the sign-in screen
    std::string levelFile;  // a level record to play instead
    bool headless = false;
    double maxSeconds = 0.0;  // 0: until quit or Ctrl-C
    std::string server;       // backend base URL; empty: the shipped setting
    std::string screenshot;   // write a PNG of the window after `after` seconds, then exit
    double after = 1.0;
    std::string script;  // UI commands (click, type, wait-for, wait) played first
    // The window's size in pixels; 0: a portrait window fitted to the display.
    int width = 0;
    int height = 0;
    // Seconds of game time per frame on a virtual clock; 0: the real clock.
    double frameDt = 0.0;
    bool autoplay = false;  // the built-in player makes the moves
    // Headless, without a level: the levels the built-in player's tour plays, and the folder
    // where the server writes its mail (for the new account's verification link).
    int levels = 3;
    std::string outbox;
    std::string replay;      // a replay to show instead of playing
    long long pauseAt = -1;  // the replay pauses at this frame
    std::string replayOut;   // where the last level run's replay is written at the end

    void AddTo(CLI::App& app);
};

}  // namespace Toffola::App

#pragma once

#include <string>

namespace CLI {
class App;
}

namespace Toffola::App {

// The game's command line: `toffola [--headless] [--max-seconds S] [--data-dir DIR]
// [--resources DIR]`.
struct AppOptions {
    bool headless = false;
    double maxSeconds = 0.0;  // 0: until quit or Ctrl-C
    std::string dataDir;      // empty: the user data directory
    std::string resources;    // empty: found next to the executable or in the install prefix

    void AddTo(CLI::App& app);
};

}  // namespace Toffola::App

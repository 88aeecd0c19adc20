#pragma once

#include <ostream>
#include <string>

#include "app/SimScript.h"

namespace Toffola::Platform {
class Engine;
}

namespace Toffola::App {

// The UI commands of a simulator script (click, type, wait-for, wait) played in the game's
// window on its real clock, as a player would: `toffola --script FILE` gets to a screen before
// a screenshot. Every wait is bounded by `maxSeconds`.
class WindowScript {
  public:
    // 0 when every command ran; 2 for a command the window does not take or an object that is
    // not there (named on `err`), 3 when a wait ran out.
    static int Run(Platform::Engine& engine, const SimScript& script, std::ostream& err,
                   double maxSeconds = 30);
    // The script in a file; 2 when it cannot be read or has a bad line.
    static int RunFile(Platform::Engine& engine, const std::string& path, std::ostream& err);
};

}  // namespace Toffola::App

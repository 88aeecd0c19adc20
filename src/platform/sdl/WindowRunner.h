#pragma once

#include <memory>
#include <string>

#include "platform/sdl/SdlWindow.h"

namespace Toffola::Platform {

class Engine;

// Puts an engine on the screen: the SDL window (offscreen without a display), its renderer
// and input, and sound (silent when no audio device opens).
class WindowRunner {
  public:
    struct Options {
        SdlWindow::Options window;
        bool sound = true;
    };

    // Installs the window's devices on the engine. False, leaving the null ones, when SDL
    // cannot draw at all (the game then runs headless).
    static bool Attach(Engine& engine, const Options& options);
    // Runs the engine until it quits. With a screenshot path: runs `afterSeconds` of frames,
    // writes the picture and returns 0 (1 when it could not be written).
    static int Run(Engine& engine, const std::string& screenshotPath = {}, double afterSeconds = 0);
};

}  // namespace Toffola::Platform

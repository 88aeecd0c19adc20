#pragma once

#include <cstdint>
#include <string>

#include "app/Replay.h"

namespace Toffola::Platform {
class Engine;
class Text;
}  // namespace Toffola::Platform
namespace Toffola::Scenes {
class GameArt;
}

namespace Toffola::App {

class TickClock;

// A replay shown in the window at real speed: the window's own pointer and keys do not reach
// the game; Space pauses and resumes, Right or N steps one frame while paused, Escape (or
// closing the window) quits. A banner at the top shows the frame and whether it is paused.
class ReplayWindow {
  public:
    struct Options {
        std::int64_t pauseAt = -1;  // pause when this frame is reached; -1: never
        // Return once paused (or at the end) instead of waiting for the controls: the caller
        // takes a picture of the window then.
        bool returnWhenPaused = false;
    };

    // The "game" scene is built and its level opened; the engine is in the replay's start state.
    // 0 when it played, 4 when a step could not be carried out (one line on standard error).
    static int Run(Platform::Engine& engine, TickClock& clock, const Replay& replay,
                   const Scenes::GameArt* art, const Options& options);
};

}  // namespace Toffola::App

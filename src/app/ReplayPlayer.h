#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "app/Replay.h"
#include "platform/core/Vector2.h"

namespace Toffola::Platform {
class Engine;
}

namespace Toffola::App {

class TickClock;

// Plays a replay's steps into an engine, one frame at a time: the pointer and keys are injected
// for the frame that follows them, each frame runs with its recorded ticks. What a script did
// without the pointer (clicks, boosts, paint, prefs, popups) is left to the caller's ScriptStep.
class ReplayPlayer {
  public:
    // Carries out a script's step; why it could not, or empty.
    using ScriptStep = std::function<std::string(const Replay::Step&)>;

    ReplayPlayer(Platform::Engine& engine, TickClock& clock, const Replay& replay,
                 ScriptStep script);

    // Puts the engine, its clock and the shared random source in the replay's start state.
    static void Restore(Platform::Engine& engine, TickClock& clock, const Replay::Start& start);

    // Called before each step other than frames is applied, and before each frame runs.
    std::function<void(const Replay::Step&)> onStep;
    std::function<void()> beforeFrame;

    // Applies the steps up to the next frame and runs it; false when none is left or a step
    // could not be carried out (error()).
    bool Next();
    std::int64_t frame() const { return frame_; }
    std::int64_t frames() const { return frames_; }
    const std::string& error() const { return error_; }

  private:
    Platform::Vector2 ScreenOf(const Replay::Step& step) const;

    Platform::Engine& engine_;
    TickClock& clock_;
    const Replay& replay_;
    ScriptStep script_;
    std::size_t index_ = 0;
    std::int64_t doneInStep_ = 0;
    std::int64_t frame_ = 0;
    std::int64_t frames_ = 0;
    std::string error_;
};

}  // namespace Toffola::App

/*
 * Feeds a recorded run back into an engine. Restore first puts the engine, clock, random source
 * and owned boosts in the start state; then each call of Next applies the input and script steps
 * up to the next frame and runs that frame with its recorded ticks. The position is kept as an
 * index into the steps plus the frames already run of the current one, since one step can stand
 * for many equal frames.
 */
#include "app/ReplayPlayer.h"

#include "app/TickClock.h"
#include "level_play/BoostType.h"
#include "platform/core/Engine.h"
#include "platform/core/IRenderer.h"
#include "platform/core/KeyCode.h"
#include "platform/core/Random.h"
#include "platform/draw/Camera.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"

namespace Toffola::App {

using Kind = Replay::Kind;

// The replay is held by reference, not copied: it must outlive the player and keep its steps
// unchanged.
ReplayPlayer::ReplayPlayer(Platform::Engine& engine, TickClock& clock, const Replay& replay,
                           ScriptStep script)
    : engine_(engine),
      clock_(clock),
      replay_(replay),
      script_(std::move(script)),
      frames_(replay.Frames()) {}

void ReplayPlayer::Restore(Platform::Engine& engine, TickClock& clock, const Replay::Start& start) {
    Platform::Random::setState(start.random);
    clock.Restart(start.clock);
    auto& t = engine.time();
    t.time = start.time;
    t.unscaledTime = start.unscaledTime;
    t.fixedTime = start.fixedTime;
    t.timeScale = start.timeScale;
    t.frameCount = start.frameCount;
    t.realtimeSinceStartup = start.clock;
    engine.SetPhysicsAccumulator(start.accumulator);
    // The boosts owned, as the level's buttons count them; none recorded: none owned.
    for (int i = 0; i < static_cast<int>(Scripts::Level::BoostType::None); ++i) {
        const std::string name(
            Scripts::Level::BoostTypeNames.Name(static_cast<Scripts::Level::BoostType>(i)));
        const auto owned = start.boosts.find(name);
        // Zero is written too, or a count left in the prefs from before would carry over into the
        // replay.
        Platform::PlayerPrefs::SetInt(name, owned == start.boosts.end() ? 0 : owned->second);
    }
}

// On the recorded screen size the exact pixels are used. Without a main camera nothing can be
// projected, so the pixels are used then as well.
Platform::Vector2 ReplayPlayer::ScreenOf(const Replay::Step& step) const {
    auto& r = engine_.renderer();
    auto* camera = Platform::Camera::main();
    // On another screen the board coordinates find the same place on the board.
    if ((r.screenWidth() == replay_.start.width && r.screenHeight() == replay_.start.height) ||
        !camera)
        return {step.sx, step.sy};
    const auto p = camera->WorldToScreenPoint({step.x, step.y, 0});
    return {p.x, p.y};
}

bool ReplayPlayer::Next() {
    while (index_ < replay_.steps.size()) {
        const Replay::Step& step = replay_.steps[index_];
        if (step.kind == Kind::Frames) {
            // A step of 3 frames makes three calls return true here; the fourth finds 3 == 3,
            // clears the count and goes on to the next step in the same call.
            if (doneInStep_ == step.count) {
                ++index_;
                doneInStep_ = 0;
                continue;
            }
            if (beforeFrame) beforeFrame();
            // Set before RunFrame, as the ticks are meant for the frame about to run.
            clock_.SetNextTicks(step.ticks);
            engine_.RunFrame();
            ++doneInStep_;
            ++frame_;
            return true;
        }
        // Moved on before the step is applied, so a step that fails is not tried again.
        ++index_;
        if (onStep) onStep(step);
        switch (step.kind) {
            case Kind::Down:
                Platform::Input::InjectPointerDown(ScreenOf(step));
                break;
            case Kind::Move:
                Platform::Input::InjectPointerMove(ScreenOf(step));
                break;
            case Kind::Up:
                Platform::Input::InjectPointerUp(ScreenOf(step));
                break;
            case Kind::Key:
                if (step.code >= static_cast<int>(Platform::KeyCode::Count)) {
                    error_ = "no key " + std::to_string(step.code);
                    return false;
                }
                Platform::Input::InjectKey(static_cast<Platform::KeyCode>(step.code), step.down);
                break;
            default:
                error_ = script_ ? script_(step) : "a script's step cannot be played here";
                if (!error_.empty()) return false;
                break;
        }
    }
    return false;
}

}  // namespace Toffola::App

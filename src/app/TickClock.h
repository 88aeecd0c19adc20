#pragma once

#include <memory>

#include "platform/core/Clock.h"

namespace Toffola::Platform {
class RealClock;
}

namespace Toffola::App {

// Game time in whole ticks, so a run's frame times can be kept as counts and played again
// exactly: each frame advances the clock by a number of ticks, adding the tick once per tick
// (with one tick a frame, the arithmetic of the simulator's virtual clock). Following real time,
// a frame takes as many ticks as the real time since the start has reached (rounded); played
// back, the ticks of the next frame are set from the replay. Pacing waits on the real clock.
class TickClock final : public Platform::IClock {
  public:
    // `followReal`: the ticks follow the real clock; `paced`: PaceFrame waits for real time.
    TickClock(double tick, bool followReal, bool paced);
    ~TickClock() override;

    double Now() const override { return now_; }
    double BeginFrame() override;
    void PaceFrame(double frameTime) override;

    double tick() const { return tick_; }
    // The ticks the last frame advanced.
    int lastTicks() const { return lastTicks_; }
    // The ticks the next frame advances (when not following real time).
    void SetNextTicks(int ticks) { nextTicks_ = ticks; }
    // Continues from `now` (a replay's start).
    void Restart(double now) { now_ = last_ = now; }

  private:
    double tick_;
    bool followReal_;
    std::unique_ptr<Platform::RealClock> real_;
    double now_ = 0.0;
    double last_ = 0.0;
    long long realTicks_ = 0;
    int nextTicks_ = 1;
    int lastTicks_ = 0;
    double pace_ = 0.0;
};

}  // namespace Toffola::App

/*
 * Turns frames into whole ticks of game time. BeginFrame picks the tick count and returns the time
 * gained; PaceFrame then waits on the real clock, if the constructor made one.
 */
#include "app/TickClock.h"

#include <cmath>

#include "platform/core/RealClock.h"

namespace Toffola::App {

TickClock::TickClock(double tick, bool followReal, bool paced)
    : tick_(tick), followReal_(followReal) {
    if (followReal || paced) real_ = std::make_unique<Platform::RealClock>();
}

TickClock::~TickClock() = default;

double TickClock::BeginFrame() {
    int ticks = nextTicks_;
    if (real_) real_->BeginFrame();
    if (followReal_) {
        const auto reached = static_cast<long long>(std::llround(real_->Now() / tick_));
        // With a tick of 1/60 s, 0.05 s of real time reaches tick 3; if 1 is already counted, this
        // frame takes 2.
        ticks = static_cast<int>(std::max(0LL, reached - realTicks_));
        realTicks_ += ticks;
    }
    for (int i = 0; i < ticks; ++i)
        now_ += tick_;
    lastTicks_ = ticks;
    const double dt = now_ - last_;
    last_ = now_;
    pace_ = ticks * tick_;
    return dt;
}

void TickClock::PaceFrame(double frameTime) {
    // Played back at real speed, a frame of several ticks lasts as long as they do.
    if (real_) real_->PaceFrame(followReal_ ? frameTime : pace_);
}

}  // namespace Toffola::App

#pragma once

#include "platform/core/Clock.h"

namespace Toffola::Platform {

// A clock that moves only when told: each frame advances it by the frame time (1/60 s unless
// set), and Advance adds extra time (a stall) that the next frame sees.
class VirtualClock final : public IClock {
  public:
    explicit VirtualClock(double frameTime = 1.0 / 60.0) : frameTime_(frameTime) {}
    double Now() const override { return now_; }
    double BeginFrame() override {
        now_ += frameTime_;
        double dt = now_ - lastFrame_;
        lastFrame_ = now_;
        return dt;
    }
    void Advance(double seconds) { now_ += seconds; }
    double frameTime() const { return frameTime_; }
    // Values <= 0 are ignored.
    void SetFrameTime(double seconds) {
        if (seconds > 0.0) frameTime_ = seconds;
    }

  private:
    double frameTime_;
    double now_ = 0.0;
    double lastFrame_ = 0.0;
};

}  // namespace Toffola::Platform

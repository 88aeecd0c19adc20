/*
 * Declares a clock whose frame timing rests on one stored start time and one frame mark.
 */
#pragma once

#include <chrono>

#include "platform/core/Clock.h"

namespace Toffola::Platform {

// The monotonic system clock.
class RealClock final : public IClock {
  public:
    RealClock();
    double Now() const override;
    double BeginFrame() override;
    void PaceFrame(double frameTime) override;

  private:
    std::chrono::steady_clock::time_point start_;
    // In seconds since start_; zero makes the first BeginFrame measure from construction.
    double lastFrame_ = 0.0;
};

}  // namespace Toffola::Platform

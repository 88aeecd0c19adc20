/*
 * Measures seconds from construction on the steady clock; BeginFrame marks the frame start that
 * PaceFrame later waits from.
 */
#include "platform/core/RealClock.h"

#include <thread>

namespace Toffola::Platform {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double RealClock::BeginFrame() {
    double now = Now();
    double dt = now - lastFrame_;
    lastFrame_ = now;
    return dt;
}

void RealClock::PaceFrame(double frameTime) {
    // With a frame begun at 2.000, frameTime 0.016 and now 2.010, it sleeps 0.006.
    double wait = lastFrame_ + frameTime - Now();
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace Toffola::Platform

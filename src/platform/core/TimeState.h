#pragma once

#include <cstdint>

namespace Toffola::Platform {

// The time values of one engine, advanced in the time phase of each frame.
struct TimeState {
    double time = 0.0;          // scaled seconds since start
    double unscaledTime = 0.0;  // unscaled, capped per frame
    double realtimeSinceStartup = 0.0;
    double fixedTime = 0.0;  // scaled time of the last physics step
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;
    double timeScale = 1.0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;  // deltaTime reads fixedDeltaTime during the physics steps
};

}  // namespace Toffola::Platform

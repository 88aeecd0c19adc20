#pragma once

#include <cstdint>

namespace Toffola::Platform {

// The current engine's time, as the game reads it. deltaTime is the frame time (capped at
// maximumDeltaTime) times timeScale, and fixedDeltaTime inside FixedUpdate and physics-step
// routines. Without an engine every value is its default.
class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedTime();
    static float fixedDeltaTime();
    static float maximumDeltaTime();
    static float timeScale();
    static std::int64_t frameCount();
    static double timeAsDouble();

    // Negative values are taken as 0.
    static void SetTimeScale(float scale);
    // Must be > 0; other values are refused with an error.
    static void SetFixedDeltaTime(float seconds);
    static void SetMaximumDeltaTime(float seconds);
};

}  // namespace Toffola::Platform

#pragma once

#include <cstdint>

#include "platform/core/RandomGenerator.h"
#include "platform/core/Vector2.h"

namespace Toffola::Platform {

// The game's one shared pseudo-random source. Every draw of game code goes through it, so the
// same seed and input give the same run on every machine. Main thread only.
class Random {
  public:
    static void InitState(std::int32_t seed) { generator().InitState(seed); }

    // An integer in [min, max): the upper bound is excluded. Returns min when max <= min.
    static std::int32_t Range(std::int32_t min, std::int32_t max) {
        return generator().Range(min, max);
    }
    // A float between min and max, both included.
    static float Range(float min, float max) { return generator().Range(min, max); }
    // A float in [0, 1], both included.
    static float value() { return generator().value(); }
    // A point inside the unit circle (border included), uniform over its area. Drawn by
    // rejection from the square, so no library trigonometry enters the sequence.
    static Vector2 insideUnitCircle();

    static RandomGenerator::State state() { return generator().state(); }
    static void setState(const RandomGenerator::State& state) { generator().setState(state); }

  private:
    static RandomGenerator& generator();
};

}  // namespace Toffola::Platform

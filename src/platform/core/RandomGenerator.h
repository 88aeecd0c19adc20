#pragma once

#include <array>
#include <cstdint>

namespace Toffola::Platform {

// A small pseudo-random generator (xoshiro128**) whose sequence and conversions are written out
// here, so one seed gives the same numbers on every machine and compiler. The game shares one of
// these through Random; services that must not disturb the game's sequence (house ads) own their
// own.
class RandomGenerator {
  public:
    using State = std::array<std::uint32_t, 4>;

    explicit RandomGenerator(std::int32_t seed = 0) { InitState(seed); }

    // Expands the seed with splitmix32, so nearby seeds give unrelated sequences.
    void InitState(std::int32_t seed);

    // The raw 32-bit output.
    std::uint32_t NextUInt();

    // An integer in [min, max), uniform without modulo bias; min when max <= min.
    std::int32_t Range(std::int32_t min, std::int32_t max);
    // A float between the bounds, both included; the bounds may come in either order.
    float Range(float min, float max);
    // A float in [0, 1], both included (24 random bits over 2^24 - 1).
    float value();

    // Save and restore: a restored state continues the sequence exactly.
    const State& state() const { return state_; }
    void setState(const State& state);

  private:
    State state_{};
};

}  // namespace Toffola::Platform

#include "platform/core/RandomGenerator.h"

#include <algorithm>

namespace Toffola::Platform {

namespace {

std::uint32_t RotateLeft(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint32_t SplitMix32(std::uint32_t& z) {
    z += 0x9E3779B9u;
    std::uint32_t r = z;
    r = (r ^ (r >> 16)) * 0x85EBCA6Bu;
    r = (r ^ (r >> 13)) * 0xC2B2AE35u;
    return r ^ (r >> 16);
}

}  // namespace

void RandomGenerator::InitState(std::int32_t seed) {
    std::uint32_t z = static_cast<std::uint32_t>(seed);
    for (auto& word : state_)
        word = SplitMix32(z);
    // xoshiro must never sit in the all-zero state; splitmix cannot give four zeros, but
    // setState could be handed one.
}

void RandomGenerator::setState(const State& state) {
    state_ = state;
    if (std::all_of(state_.begin(), state_.end(), [](std::uint32_t w) { return w == 0; }))
        InitState(0);
}

std::uint32_t RandomGenerator::NextUInt() {
    const std::uint32_t result = RotateLeft(state_[1] * 5u, 7) * 9u;
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 11);
    return result;
}

std::int32_t RandomGenerator::Range(std::int32_t min, std::int32_t max) {
    if (max <= min) return min;
    // Lemire's multiply-and-reject: the span fits 32 bits even for the full int range.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        const std::uint32_t threshold = static_cast<std::uint32_t>((std::uint64_t{1} << 32) % span);
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::int32_t>(static_cast<std::int64_t>(min) +
                                     static_cast<std::int64_t>(m >> 32));
}

float RandomGenerator::value() {
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float min, float max) {
    const float t = value();
    // One operation per statement: a compiler may not fuse them into a multiply-add, which
    // would round differently on machines that have one.
    const float span = max - min;
    const float scaled = span * t;
    const float result = min + scaled;
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

}  // namespace Toffola::Platform

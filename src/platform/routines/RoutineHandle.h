#pragma once

#include <cstdint>
#include <limits>

namespace Toffola::Platform {

// Names one started routine; stays valid (and harmless) after the routine ends. A default
// handle names no routine. co_await a handle to wait (polled once a frame) until it has ended.
struct RoutineHandle {
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t slot = kNone;
    std::uint32_t generation = 0;

    bool valid() const { return slot != kNone; }
    // True while the routine has not ended nor been stopped (asks the current engine).
    bool running() const;
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

}  // namespace Toffola::Platform

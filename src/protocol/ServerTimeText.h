#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Toffola::Protocol {

// The text form of the server time ("gettime.php" reply, and the dates the game stores):
// "YYYY-MM-DD HH:MM:SS" in UTC. Formatting and parsing agree on every value.
class ServerTimeText {
  public:
    using TimePoint = std::chrono::sys_seconds;

    static std::string Format(TimePoint time);
    // None for anything but the exact format with a valid calendar date and time.
    static std::optional<TimePoint> Parse(std::string_view text);
};

}  // namespace Toffola::Protocol

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Toffola::Protocol {

// A replay as a bug report carries it in its "replay" field: the text deflated (zlib) and then
// base64, so it passes as form text. Unpacking bounds both sides: the packed field is refused
// above kMaxPacked before anything is inflated, and inflating stops at kMaxText (a small field
// that would expand without end is refused, not expanded).
class ReplayPacking {
  public:
    static constexpr std::size_t kMaxPacked = 40 * 1024;
    static constexpr std::size_t kMaxText = 1 << 20;

    static std::string Pack(std::string_view text);
    // The text; none with `error` naming why the field is refused.
    static std::optional<std::string> Unpack(std::string_view packed, std::string& error);
};

}  // namespace Toffola::Protocol

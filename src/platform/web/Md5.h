#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Toffola::Platform {

// The MD5 digest (RFC 1321), which the protocol's request signature is made of; for builds
// without OpenSSL.
class Md5 {
  public:
    using Digest = std::array<std::uint8_t, 16>;
    static Digest Of(std::string_view data);
};

}  // namespace Toffola::Platform

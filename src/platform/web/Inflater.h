#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Toffola::Platform {

// Reads a whole zlib stream (RFC 1950 around RFC 1951 deflate: stored, fixed and dynamic
// Huffman blocks) with its Adler-32 check; for builds without zlib. Output is bounded: a stream
// that would expand beyond `maxOutput` stops with TooLarge rather than growing without end.
class Inflater {
  public:
    enum class Status { Done, NeedMore, Corrupt, TooLarge };
    struct Result {
        Status status = Status::Corrupt;
        std::string output;    // what was decoded (up to the bound)
        std::size_t used = 0;  // input bytes of the stream, when Done
    };

    static Result Inflate(const std::uint8_t* data, std::size_t size, std::size_t maxOutput);
};

}  // namespace Toffola::Platform

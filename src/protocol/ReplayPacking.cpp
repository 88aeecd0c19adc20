/*
 * Turns text into base64 over a zlib stream and back, with zlib doing the compression and
 * OpenSSL's block functions the base64. Pack reports a failure as an empty string. Unpack tests
 * the packed size and the alphabet before it decodes, then inflates chunk by chunk and accepts
 * only a stream that ends exactly where its input does.
 */
#include "protocol/ReplayPacking.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <vector>

namespace Toffola::Protocol {

std::string ReplayPacking::Pack(std::string_view text) {
    // The worst-case size lets compress2 finish in a single call; the call then overwrites size
    // with the length really used.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<unsigned char> deflated(size);
    if (compress2(deflated.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    // Each started group of 3 bytes becomes 4 characters: 10 bytes give 4 * (12 / 3) = 16.
    // EVP_EncodeBlock also writes a closing NUL, which falls on the string's own terminator.
    std::string packed(4 * ((size + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(packed.data()), deflated.data(),
                                  static_cast<int>(size));
    packed.resize(static_cast<std::size_t>(n));
    return packed;
}

std::optional<std::string> ReplayPacking::Unpack(std::string_view packed, std::string& error) {
    if (packed.size() > kMaxPacked) {
        error = "the replay is larger than " + std::to_string(kMaxPacked) + " bytes packed";
        return std::nullopt;
    }
    // EVP_DecodeBlock tolerates white space around its input, so the alphabet test has to refuse
    // it beforehand.
    if (packed.empty() || packed.size() % 4 != 0 ||
        packed.find_first_not_of(
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") !=
            std::string_view::npos) {
        error = "the replay is not base64";
        return std::nullopt;
    }
    std::vector<unsigned char> deflated(packed.size() / 4 * 3);
    const int n =
        EVP_DecodeBlock(deflated.data(), reinterpret_cast<const unsigned char*>(packed.data()),
                        static_cast<int>(packed.size()));
    if (n < 0) {
        error = "the replay is not base64";
        return std::nullopt;
    }
    // The padding decodes to zero bytes that are no part of the stream.
    std::size_t size = static_cast<std::size_t>(n);
    for (std::size_t i = packed.size(); i > 0 && packed[i - 1] == '='; --i)
        --size;

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        error = "the replay cannot be inflated";
        return std::nullopt;
    }
    stream.next_in = deflated.data();
    stream.avail_in = static_cast<uInt>(size);
    std::string text;
    unsigned char chunk[16384];
    int status = Z_OK;
    // Z_OK means progress with possibly more to come. A truncated stream ends the loop with
    // Z_BUF_ERROR, a corrupt one with Z_DATA_ERROR.
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t made = sizeof chunk - stream.avail_out;
        // Tested before the append, so the text never grows past the limit. This return bypasses
        // the common inflateEnd below and must release the stream itself.
        if (text.size() + made > kMaxText) {
            inflateEnd(&stream);
            error = "the replay expands beyond " + std::to_string(kMaxText) + " bytes";
            return std::nullopt;
        }
        text.append(reinterpret_cast<const char*>(chunk), made);
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    // Input left over after the stream's end is refused just like a stream that stops early.
    const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!whole) {
        error = "the replay is not a whole deflated stream";
        return std::nullopt;
    }
    return text;
}

}  // namespace Toffola::Protocol

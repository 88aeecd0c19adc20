/*
 * Stateless helpers for hashing, strict number parsing, random keys and small text work. Md5Sum
 * puts the digest from Md5 into hexadecimal, and the integer readers all rest on ParseInteger, so
 * a change there reaches each of them. Unparsable text comes back as an empty optional or 0,
 * whereas a failing digest or random source throws std::runtime_error.
 */
#include "protocol/kt_DataBaseUtils.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Toffola::Protocol {

std::array<unsigned char, 16> kt_DataBaseUtils::Md5(std::initializer_list<std::string_view> parts) {
    // One EVP_Digest call (the web build's stand-in has no other), over the parts joined in a
    // buffer on the stack when they fit: a signature's subject and key always do.
    std::size_t total = 0;
    for (const std::string_view part : parts)
        total += part.size();
    std::array<char, 256> small;
    std::string large;
    // Points into one of the two buffers, so both must live until the digest is taken. The string
    // is resized before its pointer is read, because resizing can move its storage. A total of 256
    // bytes still uses the stack, 257 does not.
    char* joined = small.data();
    if (total > small.size()) {
        large.resize(total);
        joined = large.data();
    }
    std::size_t at = 0;
    for (const std::string_view part : parts) {
        std::copy(part.begin(), part.end(), joined + at);
        at += part.size();
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest can fail, for instance where the OpenSSL configuration does not offer MD5;
    // throwing keeps an unfilled digest from being copied out.
    if (EVP_Digest(joined, total, digest, &length, EVP_md5(), nullptr) != 1 || length != 16)
        throw std::runtime_error("MD5 digest failed");
    std::array<unsigned char, 16> out{};
    std::copy(digest, digest + out.size(), out.begin());
    return out;
}

std::string kt_DataBaseUtils::Md5Sum(std::string_view input) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(32);
    // These digits are upper-case while RequestSignature's are lower-case, so the two texts cannot
    // be compared directly.
    for (const unsigned char byte : Md5({input})) {
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0xF]);
    }
    return out;
}

std::string kt_DataBaseUtils::TimeFormat(double seconds) {
    long long total = static_cast<long long>(std::floor(seconds));
    // Negative durations show as "00h:00m". Seconds are cut off, not rounded: 119 s gives
    // "00h:01m".
    if (total < 0) total = 0;
    const long long hours = (total / 3600) % 24;
    const long long minutes = (total / 60) % 60;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02lldh:%02lldm", hours, minutes);
    return buffer;
}

namespace {
template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
    // std::from_chars takes a minus sign but no plus, so a leading plus is removed here; a lone
    // "+" is then empty and refused.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use, so the end is compared too;
    // otherwise "12x" would read as 12. A value too large for T arrives as an error code.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
}  // namespace

std::optional<int> kt_DataBaseUtils::TryParseInt(std::string_view text) {
    return ParseInteger<int>(text);
}

std::optional<long long> kt_DataBaseUtils::TryParseInt64(std::string_view text) {
    return ParseInteger<long long>(text);
}

// A result of 0 can be a parsed "0" or a failure, and just the warning tells them apart. It is
// left untouched on success, so the caller should pass it in empty.
int kt_DataBaseUtils::ToInt(std::string_view text, std::string* warning) {
    if (auto value = TryParseInt(text)) return *value;
    if (warning) *warning = "Can't parse this string: " + std::string(text);
    return 0;
}

std::string kt_DataBaseUtils::GenerateKey(int length) {
    std::string key;
    if (length <= 0) return key;
    key.reserve(static_cast<std::size_t>(length));
    const auto size = static_cast<unsigned>(kKeyAlphabet.size());
    // Rejection sampling keeps every character equally likely.
    const unsigned limit = 256 - 256 % size;
    unsigned char buffer[64];
    // Dropped bytes can leave a pass short, so the buffer is refilled until the key has its full
    // length.
    while (key.size() < static_cast<std::size_t>(length)) {
        if (RAND_bytes(buffer, sizeof buffer) != 1) throw std::runtime_error("no random bytes");
        for (unsigned char byte : buffer) {
            // With 62 characters the limit is 256 - 256 % 62 = 248, four whole rounds of the
            // alphabet. Bytes 248 to 255 would favour its first eight positions.
            if (byte >= limit) continue;
            key.push_back(kKeyAlphabet[byte % size]);
            if (key.size() == static_cast<std::size_t>(length)) break;
        }
    }
    return key;
}

bool kt_DataBaseUtils::ContainsAny(std::string_view haystack,
                                   const std::vector<std::string>& needles) {
    // An empty list gives false, but an empty needle is found in every text and gives true.
    for (const auto& needle : needles)
        if (haystack.find(needle) != std::string_view::npos) return true;
    return false;
}

}  // namespace Toffola::Protocol

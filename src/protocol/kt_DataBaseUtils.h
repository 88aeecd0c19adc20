#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Toffola::Protocol {

// The account code's small helpers, shared by the game client and the backend.
class kt_DataBaseUtils {
  public:
    // MD5 over the bytes of `input` as 32 upper-case hexadecimal digits.
    static std::string Md5Sum(std::string_view input);
    // The MD5 digest of the parts one after another, without building their concatenation.
    static std::array<unsigned char, 16> Md5(std::initializer_list<std::string_view> parts);

    // "{hh}h:{mm}m" of a duration in seconds; whole days are dropped (90060 s gives "01h:01m").
    static std::string TimeFormat(double seconds);

    // A decimal integer, optionally signed, with nothing else around it; none when it does not
    // parse or does not fit an int.
    static std::optional<int> TryParseInt(std::string_view text);
    static std::optional<long long> TryParseInt64(std::string_view text);

    // TryParseInt, or 0. `warning`, when given, receives "Can't parse this string: " + text.
    static int ToInt(std::string_view text, std::string* warning = nullptr);

    // `length` characters drawn uniformly from kKeyAlphabet with a cryptographic generator;
    // empty for a length of 0 or less.
    static std::string GenerateKey(int length);

    // True when `haystack` contains any of `needles` (case-sensitive).
    static bool ContainsAny(std::string_view haystack, const std::vector<std::string>& needles);

    // The key alphabet as the game has always used it (62 characters, some repeated).
    static constexpr std::string_view kKeyAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghlmnopqrustowuvwxyz";
};

}  // namespace Toffola::Protocol

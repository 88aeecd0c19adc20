/*
 * Makes and checks a keyed MD5 signature in hexadecimal. Sign and Matches both take their digits
 * from Digits, so they agree on letter case and on the order of subject and key.
 */
#include "protocol/RequestSignature.h"

#include <array>

#include "protocol/kt_DataBaseUtils.h"

namespace Toffola::Protocol {

namespace {
// The signature's 32 lower-case hexadecimal digits, in a buffer of fixed size.
std::array<char, 32> Digits(std::string_view subject, std::string_view secretKey) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::array<char, 32> digits{};
    std::size_t at = 0;
    for (const unsigned char byte : kt_DataBaseUtils::Md5({subject, secretKey})) {
        // The high half goes first: byte 0x3F gives '3', then 'f'. Sixteen bytes fill the 32
        // places exactly.
        digits[at++] = kHex[byte >> 4];
        digits[at++] = kHex[byte & 0xF];
    }
    return digits;
}
}  // namespace

std::string RequestSignature::Sign(std::string_view subject, std::string_view secretKey) {
    const auto digits = Digits(subject, secretKey);
    return std::string(digits.data(), digits.size());
}

bool RequestSignature::Matches(std::string_view hash, std::string_view subject,
                               std::string_view secretKey) {
    const auto expected = Digits(subject, secretKey);
    // The loop below indexes the hash by the expected length, so any other length has to be turned
    // away first.
    if (hash.size() != expected.size()) return false;
    // Differences are gathered rather than returned at the first mismatch, so the running time
    // does not show how many leading digits were right.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(hash[i] ^ expected[i]);
    return difference == 0;
}

}  // namespace Toffola::Protocol

#include "protocol/RequestSignature.h"

#include <cctype>

#include "protocol/kt_DataBaseUtils.h"

namespace Toffola::Protocol {

std::string RequestSignature::Sign(std::string_view subject, std::string_view secretKey) {
    std::string input;
    input.reserve(subject.size() + secretKey.size());
    input.append(subject).append(secretKey);
    std::string digest = kt_DataBaseUtils::Md5Sum(input);
    for (char& c : digest)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return digest;
}

bool RequestSignature::Matches(std::string_view hash, std::string_view subject,
                               std::string_view secretKey) {
    const std::string expected = Sign(subject, secretKey);
    if (hash.size() != expected.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(hash[i] ^ expected[i]);
    return difference == 0;
}

}  // namespace Toffola::Protocol

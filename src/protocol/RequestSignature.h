#pragma once

#include <string>
#include <string_view>

namespace Toffola::Protocol {

// The request signature sent in the form field "hash": lower-case hexadecimal MD5 of the subject
// (login name, user ID, e-mail address, or login name followed by password) followed by the
// shared secret key.
class RequestSignature {
  public:
    static std::string Sign(std::string_view subject, std::string_view secretKey);

    // True when `hash` is exactly Sign(subject, secretKey); compared in constant time.
    static bool Matches(std::string_view hash, std::string_view subject,
                        std::string_view secretKey);
};

}  // namespace Toffola::Protocol

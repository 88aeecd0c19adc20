#pragma once

#include <string>
#include <string_view>

namespace Toffola::Server {

// What the server accepts as account names and addresses, and digests of mailed keys.
class AccountRules {
  public:
    // Letters, digits, "_" and space, 3 to 32 characters (login names) or 1 to 32 (nick names).
    static bool ValidLoginName(std::string_view name);
    static bool ValidNickName(std::string_view nick);
    // The sign-up form's address pattern, at most 254 characters.
    static bool ValidEmail(std::string_view email);
    // Hex digest under which a mailed key (verification, password reset) is stored, so the
    // database never holds a usable key.
    static std::string KeyDigest(std::string_view key);
};

}  // namespace Toffola::Server

/*
 * Checks names and e-mail addresses by their form alone and digests mailed keys; no storage is
 * consulted.
 */
#include "server/auth/AccountRules.h"

#include <sodium.h>

#include <regex>

namespace Toffola::Server {

namespace {
// Sizes count bytes. The explicit ASCII ranges keep the result independent of the locale and
// refuse accented letters.
bool NameCharacters(std::string_view text, std::size_t minimum) {
    if (text.size() < minimum || text.size() > 32) return false;
    for (char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == ' ';
        if (!ok) return false;
    }
    return true;
}
}  // namespace

bool AccountRules::ValidLoginName(std::string_view name) {
    return NameCharacters(name, 3);
}

bool AccountRules::ValidNickName(std::string_view nick) {
    return NameCharacters(nick, 1);
}

bool AccountRules::ValidEmail(std::string_view email) {
    if (email.empty() || email.size() > 254) return false;
    // Built once, on the first call that gets here, and then shared. A dot in the local part must
    // be followed by another permitted character, and the domain needs at least one dot.
    static const std::regex pattern(
        "^[-!#$%&'*+/0-9=?A-Z^_a-z{|}~](\\.?[-!#$%&'*+/"
        "0-9=?A-Z^_a-z{|}~])*@[a-zA-Z](-?[a-zA-Z0-9])*"
        "(\\.[a-zA-Z](-?[a-zA-Z0-9])*)+$");
    try {
        // The pattern admits "|", which would break the reply lines and the mail headers.
        return email.find('|') == std::string_view::npos &&
               std::regex_match(email.begin(), email.end(), pattern);
    } catch (const std::regex_error&) {
        // Matching can itself throw when it grows too complex; such an address counts as invalid.
        return false;
    }
}

std::string AccountRules::KeyDigest(std::string_view key) {
    unsigned char digest[32];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(key.data()),
                       key.size(), nullptr, 0);
    // Two hex digits per byte and the closing NUL: 32 * 2 + 1 = 65.
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

}  // namespace Toffola::Server

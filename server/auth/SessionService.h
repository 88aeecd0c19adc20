#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/storage/Account.h"

namespace Toffola::Server {

// Session tokens carry the account ID, the account's session generation and an expiry time,
// MACed (HMAC-SHA-256) with a server key: no table of tokens is kept, and raising an account's
// generation (ban, password change) revokes every token issued before. Tokens are lower-case
// hexadecimal, so they never contain a field or line separator of the protocol.
class SessionService {
  public:
    static constexpr long long kLifetimeSeconds = 24 * 3600;

    // `key` is the raw server key (at least 32 bytes).
    explicit SessionService(std::string key);

    std::string Issue(const Account& account, long long now) const;

    struct Claims {
        long long accountId;
        long long generation;
        long long expires;
    };
    // The claims of an authentic, unexpired token; none otherwise.
    std::optional<Claims> Read(std::string_view token, long long now) const;

    // True when `token` is a live session of `account` as it is stored now.
    bool IsLiveFor(std::string_view token, const Account& account, long long now) const;

  private:
    std::string key_;
};

}  // namespace Toffola::Server

/*
 * Issues and checks session tokens that carry their own data, so nothing is stored for each
 * session. A token is a 24-byte payload followed by its HMAC, written as hexadecimal. Read checks
 * the form, then the MAC, then the expiry, and returns claims only if all three pass. IsLiveFor
 * also compares those claims with an account, which is how a raised generation ends older
 * sessions.
 */
#include "server/auth/SessionService.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace Toffola::Server {

namespace {
constexpr std::size_t kPayload = 24;  // id, generation, expiry: 8 bytes each, big-endian
// 24 payload bytes and a 32-byte MAC make 56 bytes, or 112 hex digits.
constexpr std::size_t kToken = kPayload + crypto_auth_hmacsha256_BYTES;

// Writes from the last byte backwards, so 258 ends in the bytes 1 and 2. Get must read the same
// order, or issued tokens would yield wrong claims.
void Put(unsigned char* at, long long value) {
    auto bits = static_cast<unsigned long long>(value);
    for (int i = 7; i >= 0; --i) {
        at[i] = static_cast<unsigned char>(bits & 0xFF);
        bits >>= 8;
    }
}

long long Get(const unsigned char* at) {
    unsigned long long bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | at[i];
    return static_cast<long long>(bits);
}
}  // namespace

SessionService::SessionService(std::string key) : key_(std::move(key)) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
    if (key_.size() < crypto_auth_hmacsha256_KEYBYTES)
        throw std::runtime_error("session key too short");
}

std::string SessionService::Issue(const Account& account, long long now) const {
    std::array<unsigned char, kToken> raw{};
    Put(raw.data(), account.id);
    Put(raw.data() + 8, account.generation);
    Put(raw.data() + 16, now + kLifetimeSeconds);
    crypto_auth_hmacsha256_state state;
    // The init, update and final calls accept a key of any length, so a key longer than 32 bytes
    // is used in full.
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key_.data()),
                                key_.size());
    crypto_auth_hmacsha256_update(&state, raw.data(), kPayload);
    crypto_auth_hmacsha256_final(&state, raw.data() + kPayload);
    // sodium_bin2hex also writes a terminating zero; the extra byte makes room for it and pop_back
    // removes it.
    std::string hex(kToken * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
    hex.pop_back();
    return hex;
}

std::optional<SessionService::Claims> SessionService::Read(std::string_view token,
                                                           long long now) const {
    if (token.size() != kToken * 2) return std::nullopt;
    // sodium_hex2bin would accept upper-case digits as well; refusing them here leaves each token
    // a single valid spelling.
    for (char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    std::array<unsigned char, kToken> raw{};
    std::size_t length = 0;
    if (sodium_hex2bin(raw.data(), raw.size(), token.data(), token.size(), nullptr, &length,
                       nullptr) != 0 ||
        length != kToken)
        return std::nullopt;
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key_.data()),
                                key_.size());
    crypto_auth_hmacsha256_update(&state, raw.data(), kPayload);
    crypto_auth_hmacsha256_final(&state, mac);
    // Compares in constant time, so the timing does not tell how many bytes matched. The claims
    // are decoded only after this passes.
    if (sodium_memcmp(mac, raw.data() + kPayload, sizeof mac) != 0) return std::nullopt;
    Claims claims{Get(raw.data()), Get(raw.data() + 8), Get(raw.data() + 16)};
    // The expiry second itself still counts: a token issued at 1000 expires at 87400, passes then
    // and is refused at 87401.
    if (claims.expires < now) return std::nullopt;
    return claims;
}

bool SessionService::IsLiveFor(std::string_view token, const Account& account,
                               long long now) const {
    const auto claims = Read(token, now);
    return claims && claims->accountId == account.id && claims->generation == account.generation;
}

}  // namespace Toffola::Server

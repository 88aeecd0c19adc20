/*
 * Caches verified sign-ins under a keyed digest of name and password. Find, Remember and Forget
 * each compute that digest, pick a shard from its last byte and work under that shard's mutex, so
 * calls on different shards do not wait for each other. Find returns the stored generation without
 * comparing it; that is left to the caller.
 */
#include "server/auth/CredentialCache.h"

#include <sodium.h>

#include <stdexcept>

namespace Toffola::Server {

CredentialCache::CredentialCache() {
    // sodium_init returns 1 when the library is already running, so just a negative result is a
    // failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
    randombytes_buf(key_.data(), key_.size());
}

CredentialCache::Digest CredentialCache::Key(std::string_view name,
                                             std::string_view password) const {
    crypto_generichash_state state;
    // The 32 given here must equal the digest size passed to the final call.
    crypto_generichash_init(&state, key_.data(), key_.size(), 32);
    // The name's length goes first so that ("ab", "c") and ("a", "bc") differ.
    const auto length = std::to_string(name.size()) + ":";
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(length.data()),
                              length.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(name.data()),
                              name.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(password.data()),
                              password.size());
    Digest digest{};
    crypto_generichash_final(&state, digest.data(), digest.size());
    return digest;
}

std::optional<CredentialCache::Entry> CredentialCache::Find(std::string_view name,
                                                            std::string_view password,
                                                            long long now) {
    const Digest key = Key(name, password);
    // The last byte picks the shard while DigestHash uses the first bytes, so the entries within a
    // shard still spread over its buckets.
    auto& shard = shards_[key[31] % kShards];
    std::lock_guard lock(shard.mutex);
    const auto found = shard.entries.find(key);
    if (found == shard.entries.end()) return std::nullopt;
    // An entry remembered at 1000 expires at 1300: it is still found at 1300 and dropped at 1301.
    if (found->second.expires < now) {
        shard.entries.erase(found);
        return std::nullopt;
    }
    return found->second;
}

void CredentialCache::Remember(std::string_view name, std::string_view password,
                               long long accountId, long long generation, long long now) {
    const Digest key = Key(name, password);
    auto& shard = shards_[key[31] % kShards];
    std::lock_guard lock(shard.mutex);
    if (shard.entries.size() >= kMaxPerShard) {
        std::erase_if(shard.entries, [&](const auto& item) { return item.second.expires < now; });
        // If removing expired entries frees no room, the whole shard is emptied. That costs its
        // users a new password hash but keeps the bound of 16 * 16384 = 262144 entries.
        if (shard.entries.size() >= kMaxPerShard) shard.entries.clear();
    }
    shard.entries[key] = {accountId, generation, now + kTtlSeconds};
}

void CredentialCache::Forget(std::string_view name, std::string_view password) {
    const Digest key = Key(name, password);
    auto& shard = shards_[key[31] % kShards];
    std::lock_guard lock(shard.mutex);
    shard.entries.erase(key);
}

}  // namespace Toffola::Server

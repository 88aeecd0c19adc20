#pragma once

#include <array>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Toffola::Server {

// Remembers, for a short time, which login name and password were verified for which account
// and session generation, so the client's continuous refresh sign-in costs no password hash.
// Entries are keyed by a keyed BLAKE2b digest of name and password under a key made at start:
// the password itself is never kept. Thread-safe; memory is bounded.
class CredentialCache {
  public:
    static constexpr long long kTtlSeconds = 300;

    CredentialCache();

    struct Entry {
        long long accountId;
        long long generation;
        long long expires;
    };
    std::optional<Entry> Find(std::string_view name, std::string_view password, long long now);
    void Remember(std::string_view name, std::string_view password, long long accountId,
                  long long generation, long long now);
    void Forget(std::string_view name, std::string_view password);

  private:
    using Digest = std::array<unsigned char, 32>;
    // Keyed digests are uniform: their first bytes are hash enough.
    struct DigestHash {
        std::size_t operator()(const Digest& digest) const {
            std::size_t value;
            std::memcpy(&value, digest.data(), sizeof value);
            return value;
        }
    };
    Digest Key(std::string_view name, std::string_view password) const;

    static constexpr std::size_t kShards = 16;
    static constexpr std::size_t kMaxPerShard = 16384;
    struct Shard {
        std::mutex mutex;
        std::unordered_map<Digest, Entry, DigestHash> entries;
    };
    std::array<unsigned char, 32> key_{};
    std::array<Shard, kShards> shards_;
};

}  // namespace Toffola::Server

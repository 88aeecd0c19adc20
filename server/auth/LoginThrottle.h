#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "server/storage/IStorage.h"

namespace Toffola::Server {

// Counts failed password checks per (login name, client address) and per client address
// within a window. While a count is at its limit, further checks are refused without looking
// at the password: a guesser elsewhere slows down only their own address, never the owner
// signing in from theirs. A check in progress holds a place under both limits until it ends,
// so concurrent guesses cannot pass a limit. The counts are kept in the store (when given) and
// read back at start, so a restart forgets nothing. Thread-safe; memory is bounded.
class LoginThrottle {
  public:
    static constexpr long long kWindowSeconds = 15 * 60;
    static constexpr int kPerNameAndAddress = 10;
    static constexpr int kPerAddress = 50;

    // `store` may be null (counts in memory only); it must outlive the throttle.
    explicit LoginThrottle(IStorage* store = nullptr, long long now = 0);

    // A password check that holds its place. Ends as a failure, a success, or (destroyed
    // without either, e.g. when the check could not run) as if it never was.
    class Attempt {
      public:
        Attempt(Attempt&& other) noexcept;
        Attempt& operator=(Attempt&&) = delete;
        ~Attempt();
        void Failed(long long now);
        void Succeeded();

      private:
        friend class LoginThrottle;
        Attempt(LoginThrottle* owner, std::string name, std::string address)
            : owner_(owner), name_(std::move(name)), address_(std::move(address)) {}
        LoginThrottle* owner_;
        std::string name_, address_;
    };

    // Either count, with the checks in progress, at its limit.
    bool Blocked(const std::string& name, const std::string& address, long long now);
    bool AddressBlocked(const std::string& address, long long now);
    // A place for one password check; none while Blocked.
    std::optional<Attempt> Begin(const std::string& name, const std::string& address,
                                 long long now);
    // A failure found without a password check (a wrong reset key).
    void Failed(const std::string& name, const std::string& address, long long now);

  private:
    // The name is empty for an address's own count.
    using Key = std::pair<std::string, std::string>;
    struct Count {
        int failures = 0;
        int pending = 0;
        long long windowStart = 0;
    };
    enum class End { Failed, Succeeded, Dropped };

    bool AtLimit(const Key& key, int limit, long long now);
    void Finish(const std::string& name, const std::string& address, End end, long long now);
    void AddFailure(const Key& key, long long now);
    void Release(const Key& key);
    void MakeRoom(long long now);
    // Writes the current count of `key` to the store, in the order the counts changed.
    void Persist(const Key& key);

    static constexpr std::size_t kMaxKeys = 1 << 17;
    IStorage* store_;
    std::mutex mutex_;
    std::map<Key, Count> counts_;
    std::mutex persisting_;  // held while writing, taken before mutex_
};

}  // namespace Toffola::Server

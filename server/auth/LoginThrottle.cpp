/*
 * Limits password checks by counting failures and running checks in one map under two keys: the
 * name with its address, and the address alone. Begin takes a place under both and returns an
 * Attempt; its end arrives in Finish, which turns the place into a failure, a cleared count or
 * nothing. New failures and cleared counts are then written by Persist once mutex_ is free again,
 * so a slow store does not hold up the counting.
 */
#include "server/auth/LoginThrottle.h"

#include <iterator>

namespace Toffola::Server {

LoginThrottle::LoginThrottle(IStorage* store, long long now) : store_(store) {
    if (!store_) return;
    // Restored counts start with nothing pending, since places are held only in memory. The window
    // keeps its stored start, so a restart does not lengthen it.
    for (const auto& stored : store_->LoginFailuresSince(now - kWindowSeconds))
        counts_[{stored.name, stored.address}] = {static_cast<int>(stored.failures), 0,
                                                  stored.windowStart};
}

// The source is left with a null owner, so its destructor does nothing and the place is given back
// once, by the new object.
LoginThrottle::Attempt::Attempt(Attempt&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)),
      name_(std::move(other.name_)),
      address_(std::move(other.address_)) {}

LoginThrottle::Attempt::~Attempt() {
    if (owner_) owner_->Finish(name_, address_, End::Dropped, 0);
}

void LoginThrottle::Attempt::Failed(long long now) {
    // Clearing owner_ first makes this the attempt's only ending: a later call or the destructor
    // finds null and releases nothing more.
    if (auto* owner = std::exchange(owner_, nullptr))
        owner->Finish(name_, address_, End::Failed, now);
}

void LoginThrottle::Attempt::Succeeded() {
    if (auto* owner = std::exchange(owner_, nullptr))
        owner->Finish(name_, address_, End::Succeeded, 0);
}

bool LoginThrottle::AtLimit(const Key& key, int limit, long long now) {
    const auto found = counts_.find(key);
    if (found == counts_.end()) return false;
    Count& count = found->second;
    // windowStart stays as it is: AddFailure sees the zero and opens the new window. Pending
    // checks still count, as they are running now.
    if (now - count.windowStart >= kWindowSeconds) count.failures = 0;
    // At a limit of 10, seven failures and three running checks refuse the next one.
    return count.failures + count.pending >= limit;
}

bool LoginThrottle::Blocked(const std::string& name, const std::string& address, long long now) {
    std::lock_guard lock(mutex_);
    return AtLimit({name, address}, kPerNameAndAddress, now) ||
           AtLimit({"", address}, kPerAddress, now);
}

bool LoginThrottle::AddressBlocked(const std::string& address, long long now) {
    std::lock_guard lock(mutex_);
    return AtLimit({"", address}, kPerAddress, now);
}

std::optional<LoginThrottle::Attempt> LoginThrottle::Begin(const std::string& name,
                                                           const std::string& address,
                                                           long long now) {
    std::lock_guard lock(mutex_);
    // Testing the limits and taking the places under one lock keeps two callers from both getting
    // the last place.
    if (AtLimit({name, address}, kPerNameAndAddress, now) ||
        AtLimit({"", address}, kPerAddress, now))
        return std::nullopt;
    MakeRoom(now);
    ++counts_[{name, address}].pending;
    ++counts_[{"", address}].pending;
    return Attempt(this, name, address);
}

void LoginThrottle::Failed(const std::string& name, const std::string& address, long long now) {
    {
        std::lock_guard lock(mutex_);
        MakeRoom(now);
        AddFailure({name, address}, now);
        AddFailure({"", address}, now);
    }
    Persist({name, address});
    Persist({"", address});
}

void LoginThrottle::Finish(const std::string& name, const std::string& address, End end,
                           long long now) {
    const Key pair{name, address}, own{"", address};
    bool forget = false;
    {
        std::lock_guard lock(mutex_);
        // Release may erase an entry left with no failures and no pending checks; AddFailure then
        // creates it again.
        Release(pair);
        Release(own);
        if (end == End::Failed) {
            AddFailure(pair, now);
            AddFailure(own, now);
        } else if (end == End::Succeeded) {
            // The owner's own count starts again; the address keeps its count.
            const auto found = counts_.find(pair);
            if (found != counts_.end() && found->second.failures > 0) {
                found->second.failures = 0;
                forget = true;
            }
        }
    }
    // Persist locks mutex_ itself, so it must run after the block above. A dropped attempt changed
    // no failures and writes nothing.
    if (end == End::Failed) {
        Persist(pair);
        Persist(own);
    } else if (forget) {
        Persist(pair);
    }
}

void LoginThrottle::AddFailure(const Key& key, long long now) {
    Count& count = counts_[key];
    // The window is fixed at its first failure and does not slide: failures at 0 and 800 seconds
    // share one, while a failure at 900 starts the next with a count of 1.
    if (count.failures == 0 || now - count.windowStart >= kWindowSeconds)
        count.failures = 0, count.windowStart = now;
    ++count.failures;
}

void LoginThrottle::Release(const Key& key) {
    const auto found = counts_.find(key);
    if (found == counts_.end()) return;
    if (found->second.pending > 0) --found->second.pending;
    if (found->second.pending == 0 && found->second.failures == 0) counts_.erase(found);
}

void LoginThrottle::MakeRoom(long long now) {
    if (counts_.size() < kMaxKeys) return;
    // Counts whose window passed go first; if that is not enough, idle ones (the stored copy
    // keeps them for the next start).
    std::erase_if(counts_, [&](const auto& item) {
        return item.second.pending == 0 && now - item.second.windowStart >= kWindowSeconds;
    });
    // Entries with checks in progress stay, because their Release must find them. Going below half
    // (65536 keys) puts off the next full scan.
    for (auto it = counts_.begin(); counts_.size() >= kMaxKeys / 2 && it != counts_.end();)
        it = it->second.pending == 0 ? counts_.erase(it) : std::next(it);
}

void LoginThrottle::Persist(const Key& key) {
    if (!store_) return;
    // Held across both the read and the write, so an older count cannot overwrite a newer one in
    // the store.
    std::lock_guard persisting(persisting_);
    IStorage::LoginFailures stored{key.first, key.second, 0, 0};
    {
        std::lock_guard lock(mutex_);
        const auto found = counts_.find(key);
        if (found != counts_.end())
            stored.failures = found->second.failures,
            stored.windowStart = found->second.windowStart;
    }
    store_->StoreLoginFailures(stored);
}

}  // namespace Toffola::Server

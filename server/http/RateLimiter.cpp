/*
 * Charges each request to its address's token bucket, refilled on use from the elapsed time, with
 * buckets spread over separately locked shards by the address's hash.
 */
#include "server/http/RateLimiter.h"

#include <algorithm>
#include <functional>

namespace Toffola::Server {

// A burst below 1 is raised to 1, since a bucket could otherwise never hold a whole token.
RateLimiter::RateLimiter(double rate, double burst) : rate_(rate), burst_(std::max(burst, 1.0)) {}

bool RateLimiter::Allow(const std::string& address, Clock::time_point now) {
    if (rate_ <= 0) return true;
    Shard& shard = shards_[std::hash<std::string>{}(address) % shards_.size()];
    std::lock_guard lock(shard.mutex);
    auto [it, added] = shard.buckets.try_emplace(address, Bucket{burst_, now});
    Bucket& bucket = it->second;
    if (!added) {
        const double elapsed = std::chrono::duration<double>(now - bucket.last).count();
        // With rate 10 and burst 20, 5 tokens become 10 after half a second; a `now` before `last`
        // adds nothing.
        bucket.tokens = std::min(burst_, bucket.tokens + std::max(elapsed, 0.0) * rate_);
        bucket.last = std::max(bucket.last, now);
    }
    const bool allowed = bucket.tokens >= 1.0;
    if (allowed) bucket.tokens -= 1.0;
    if (added && shard.buckets.size() > kPruneAbove) Prune(shard, now);
    return allowed;
}

void RateLimiter::Prune(Shard& shard, Clock::time_point now) {
    std::erase_if(shard.buckets, [&](const auto& entry) {
        const double elapsed = std::chrono::duration<double>(now - entry.second.last).count();
        // A bucket that would be full again acts like a new one, so dropping it changes no later
        // answer.
        return entry.second.tokens + elapsed * rate_ >= burst_;
    });
}

}  // namespace Toffola::Server

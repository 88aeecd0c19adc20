#pragma once

#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Toffola::Server {

// A token bucket per client address: `rate` tokens a second up to `burst`; each request takes
// one. Thread-safe. A rate of 0 lets everything through without any bookkeeping.
class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double rate, double burst);

    // True when `address` may make one more request at `now` (and takes its token).
    bool Allow(const std::string& address, Clock::time_point now);

  private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    // Buckets that have refilled are forgotten when a shard grows past this, so a flood of
    // addresses cannot grow memory without bound.
    static constexpr std::size_t kPruneAbove = 4096;

    void Prune(Shard& shard, Clock::time_point now);

    double rate_;
    double burst_;
    std::array<Shard, 16> shards_;
};

}  // namespace Toffola::Server

#include "server/http/RateLimiter.h"

#include <gtest/gtest.h>

namespace Toffola::Server {
namespace {

using namespace std::chrono_literals;

TEST(RateLimiterTest, BucketEmptiesAndRefillsPerAddress) {
    RateLimiter limiter(2, 3);  // two a second, bursts of three
    const RateLimiter::Clock::time_point t0{};
    EXPECT_TRUE(limiter.Allow("10.0.0.1", t0));
    EXPECT_TRUE(limiter.Allow("10.0.0.1", t0));
    EXPECT_TRUE(limiter.Allow("10.0.0.1", t0));
    EXPECT_FALSE(limiter.Allow("10.0.0.1", t0));
    EXPECT_TRUE(limiter.Allow("10.0.0.2", t0)) << "another address has its own bucket";
    EXPECT_FALSE(limiter.Allow("10.0.0.1", t0 + 400ms));
    EXPECT_TRUE(limiter.Allow("10.0.0.1", t0 + 500ms));
    EXPECT_FALSE(limiter.Allow("10.0.0.1", t0 + 500ms));
    // A long pause refills to the burst, never beyond it.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limiter.Allow("10.0.0.1", t0 + 60s)) << i;
    EXPECT_FALSE(limiter.Allow("10.0.0.1", t0 + 60s));
    // A clock step backwards takes nothing away and gives nothing.
    EXPECT_FALSE(limiter.Allow("10.0.0.1", t0 + 30s));
}

TEST(RateLimiterTest, ForgottenAddressesStartWithAFullBucket) {
    RateLimiter limiter(1, 1);
    const RateLimiter::Clock::time_point t0{};
    EXPECT_TRUE(limiter.Allow("192.0.2.1", t0));
    EXPECT_FALSE(limiter.Allow("192.0.2.1", t0));
    // A flood of other addresses makes the limiter forget buckets that have refilled; a forgotten
    // address starts full, as its refilled bucket would have been.
    for (int i = 0; i < 20'000; ++i)
        limiter.Allow("198.51." + std::to_string(i / 256) + "." + std::to_string(i % 256),
                      t0 + 10s);
    EXPECT_TRUE(limiter.Allow("192.0.2.1", t0 + 10s));
    EXPECT_FALSE(limiter.Allow("192.0.2.1", t0 + 10s));
}

TEST(RateLimiterTest, RateZeroIsOff) {
    RateLimiter limiter(0, 1);
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(limiter.Allow("127.0.0.1", {}));
}

}  // namespace
}  // namespace Toffola::Server

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "server/auth/LoginThrottle.h"
#include "server/storage/StorageFactory.h"

namespace Toffola::Server::Testing {
namespace {

// The throttle on a real store, without password hashes: the address limit holds exactly under
// concurrency, and a throttle made later on the same store (a restart) knows the counts until
// their window passes.
TEST(LoginThrottleTest, AddressLimitIsExactUnderConcurrencyAndKeptInTheStore) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("toffola-throttle-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        auto storage = StorageFactory::Open("sqlite:" + (folder / "t.db").string(), "NORMAL");
        constexpr long long kNow = 1'000'000;
        {
            LoginThrottle throttle(storage.get(), kNow);
            std::atomic<int> checked{0};
            std::vector<std::thread> guessers;
            for (int g = 0; g < 64; ++g)
                guessers.emplace_back([&, g] {
                    auto attempt = throttle.Begin("name" + std::to_string(g % 8), "10.0.0.9", kNow);
                    if (!attempt) return;
                    ++checked;
                    attempt->Failed(kNow);
                });
            for (auto& guesser : guessers)
                guesser.join();
            EXPECT_EQ(checked, LoginThrottle::kPerAddress);
        }
        LoginThrottle restarted(storage.get(), kNow + 60);
        EXPECT_TRUE(restarted.AddressBlocked("10.0.0.9", kNow + 60));
        EXPECT_TRUE(restarted.Blocked("someone", "10.0.0.9", kNow + 60));
        EXPECT_FALSE(restarted.Blocked("name0", "10.0.0.10", kNow + 60));
        EXPECT_FALSE(restarted.AddressBlocked("10.0.0.9", kNow + LoginThrottle::kWindowSeconds));
        // An attempt that ends unchecked (a busy answer) counts for nothing.
        LoginThrottle fresh(nullptr, kNow);
        for (int i = 0; i < 2 * LoginThrottle::kPerNameAndAddress; ++i)
            ASSERT_TRUE(fresh.Begin("name", "10.0.0.11", kNow)) << i;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Toffola::Server::Testing

/*
 * Checks that log messages reach the registered sinks and that the sink list may change during
 * delivery. Captures and sinks here are shared through the static Log, so sinks added by hand are
 * removed again before the test ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/LogCapture.h"

namespace Toffola::Platform {
namespace {

TEST(LogTest, EveryLevelReachesEverySink) {
    LogCapture a;
    LogCapture b;
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
    ASSERT_EQ(a.entries().size(), 3u);
    EXPECT_EQ(a.entries()[1].level, LogLevel::Warning);
    EXPECT_EQ(a.entries()[2].text, "three");
    EXPECT_EQ(b.Count(LogLevel::Error), 1);
    EXPECT_TRUE(b.Contains(LogLevel::Info, "on"));
    // The text was logged, but as Info: Contains needs both the level and the text to match.
    EXPECT_FALSE(b.Contains(LogLevel::Error, "one"));
}

TEST(LogTest, SinkRemovedDuringDeliveryIsNotCalledAndSinksMayLog) {
    std::vector<std::string> seen;
    int second = 0;
    int first = Log::AddSink([&](LogLevel, const std::string& text) {
        seen.push_back("first:" + text);
        Log::RemoveSink(second);
        // Only the outer message logs again, which ends the recursion after one level.
        if (text == "outer") Log::Info("inner");
    });
    second =
        Log::AddSink([&](LogLevel, const std::string& text) { seen.push_back("second:" + text); });
    Log::Info("outer");
    Log::RemoveSink(first);
    Log::Info("after");
    EXPECT_EQ(seen, (std::vector<std::string>{"first:outer", "first:inner"}));
}

}  // namespace
}  // namespace Toffola::Platform

/*
 * Checks who gets called when an event is raised, in what order, and what happens when handlers
 * change the subscriber list in mid-raise. Handlers write what they received into a vector that is
 * compared as a whole, so a missing, extra or reordered call fails alike.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace Toffola::Platform {
namespace {

TEST(EventTest, RaisingWithNoSubscriberDoesNothing) {
    Event<int> e;
    e.Invoke(3);
    EXPECT_TRUE(e.empty());
}

TEST(EventTest, HandlersRunInSubscriptionOrderWithTheArguments) {
    Event<int, const std::string&> e;
    std::vector<std::string> seen;
    auto note = [&](char who, int n, const std::string& s) {
        std::string entry(1, who);
        entry += std::to_string(n);
        entry += s;
        seen.push_back(entry);
    };
    e.Subscribe([&](int n, const std::string& s) { note('a', n, s); });
    int id = e += [&](int n, const std::string& s) { note('b', n, s); };
    e.Invoke(1, "x");
    e -= id;
    e.Invoke(2, "y");
    EXPECT_EQ(seen, (std::vector<std::string>{"a1x", "b1x", "a2y"}));
    EXPECT_FALSE(e.Unsubscribe(id));
}

TEST(EventTest, ChangesWhileRaisingTakeEffectSafely) {
    Event<> e;
    std::vector<std::string> seen;
    // The ids are captured by reference because each is known only once its Subscribe call has
    // returned, after the first lambda was built.
    int second = 0;
    int self = 0;
    self = e.Subscribe([&] {
        seen.push_back("first");
        e.Unsubscribe(second);  // not yet called: skipped in this raise
        e.Unsubscribe(self);    // removing itself while running is fine
        e.Subscribe([&] { seen.push_back("added"); });
    });
    second = e.Subscribe([&] { seen.push_back("second"); });
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    seen.clear();
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"added"}));
    EXPECT_EQ(e.subscriberCount(), 1u);
}

TEST(EventTest, NestedRaiseSeesRemovalsOfTheOuterOne) {
    Event<int> e;
    std::vector<int> seen;
    int b = 0;
    // The nested raise comes before the removal, so the second handler still records 101. Back in
    // the outer raise it is already gone, so 100 never appears.
    e.Subscribe([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) {
            e.Invoke(1);
            e.Unsubscribe(b);
        }
    });
    b = e.Subscribe([&](int depth) { seen.push_back(100 + depth); });
    e.Invoke(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 101}));
}

}  // namespace
}  // namespace Toffola::Platform

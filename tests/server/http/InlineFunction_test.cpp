#include "server/http/InlineFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace Toffola::Server {
namespace {

// A callable that counts how many of its copies are alive, so a lost or doubled destruction
// shows; `Pad` makes it larger than the inline buffer when asked.
template <std::size_t Pad>
struct Counted {
    std::shared_ptr<int> alive;
    std::array<char, Pad> pad{};
    std::unique_ptr<std::string> owned = std::make_unique<std::string>("kept");
    std::string operator()(const std::string& suffix) { return *owned + suffix; }
};

template <class Callable>
void ChecksOwnership() {
    auto alive = std::make_shared<int>(0);
    {
        InlineFunction<std::string(const std::string&), 48> first(Callable{alive});
        EXPECT_EQ(alive.use_count(), 2);
        InlineFunction<std::string(const std::string&), 48> second(std::move(first));
        EXPECT_FALSE(first);
        ASSERT_TRUE(second);
        EXPECT_EQ(second("!"), "kept!");
        EXPECT_EQ(alive.use_count(), 2);  // moved, not copied
        first = std::move(second);
        EXPECT_EQ(first("?"), "kept?");
        first = nullptr;
        EXPECT_FALSE(first);
        EXPECT_EQ(alive.use_count(), 1);  // destroyed once, at the reset
        first = Callable{alive};
    }
    EXPECT_EQ(alive.use_count(), 1);  // and at the end of its scope
}

TEST(InlineFunctionTest, OwnsItsCallableInlineOrOnTheHeap) {
    ChecksOwnership<Counted<1>>();    // fits the buffer
    ChecksOwnership<Counted<200>>();  // too large: kept on the heap
}

}  // namespace
}  // namespace Toffola::Server

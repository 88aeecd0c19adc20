/*
 * Runs a shared destruction queue on a 4x4 board in game time: bunches of items are queued with a
 * finish callback, the engine is advanced, and the order, times and board state are compared with
 * the delays asked for. Most scenes come from BonusWorld, whose constructor already adds a
 * pipeline; the test for creation on first use builds on ItemWorld instead, which leaves the
 * static THIS empty. The last part hangs a time marker on an item and checks what destroying that
 * item adds to the level limit in two game states.
 */
#include <gtest/gtest.h>

#include "matching/DestroyingPipeline.h"
#include "matching/PlusFiveBonus.h"
#include "matching/WaitWhileDestroyPipeline.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "tests/matching/support/BonusWorld.h"

namespace Toffola::Tests {
namespace {

using Scripts::Items::Item;
using Scripts::System::Delays;
using Scripts::System::DestroyingPipeline;

const std::vector<std::string> kOpen = {"....", "....", "....", "...."};
// Each row is the one above moved on by one colour, so no two neighbours are alike and the board
// starts without a match.
const std::vector<std::string> kColours = {"0123", "1230", "2301", "3012"};

TEST(DestroyingPipelineTest, WorksThroughBunchesInTheOrderQueued) {
    BonusWorld w;
    w.Make(kOpen, kColours);
    auto* pipe = DestroyingPipeline::THIS;
    ASSERT_TRUE(pipe);
    std::vector<int> done;
    std::vector<float> at;
    const float start = Platform::Time::time();
    // The first bunch waits before it starts: the others must still wait their turn.
    pipe->DestroyItems({w.ItemAt(0, 0), w.ItemAt(1, 0)}, Delays{.before = 0.3f}, [&] {
        done.push_back(1);
        at.push_back(Platform::Time::time() - start);
    });
    pipe->DestroyItems({w.ItemAt(0, 1)}, Delays{.afterevery = 0.1f}, [&] {
        done.push_back(2);
        at.push_back(Platform::Time::time() - start);
    });
    pipe->DestroyItems({w.ItemAt(0, 2)}, {}, [&] {
        done.push_back(3);
        at.push_back(Platform::Time::time() - start);
    });
    w.Run(1.0f);
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(at.size(), 3u);
    EXPECT_GE(at[0], 0.3f);
    // The second bunch holds one item with a 0.1 s pause after it, so its callback trails the
    // first by at least that much. The bound is 0.099 because the difference of two float clock
    // readings can come out slightly under 0.1.
    EXPECT_GE(at[1] - at[0], 0.099f);
    EXPECT_GE(at[2], at[1]);
    // Every item's square was counted for the target.
    EXPECT_EQ(w.target->squares.size(), 4u);
}

TEST(DestroyingPipelineTest, WaitEndsWhenTheBunchIsDoneAndSkipsGoneItems) {
    BonusWorld w;
    w.Make(kOpen, kColours);
    Platform::Ref<Item> gone = w.ItemAt(2, 2);
    Platform::Ref<Item> kept = w.ItemAt(3, 3);
    gone->gameObject()->SetActive(false);
    bool finished = false;
    // The lambda captures nothing on purpose: it is a temporary that dies after this statement
    // while the coroutine is still suspended, so captures would dangle. Parameters live in the
    // coroutine frame; the vector is copied there, and the flag refers to a local that outlasts
    // the runs below.
    w.host->StartCoroutine([](std::vector<Item*> items, bool& flag) -> Platform::Routine {
        Scripts::System::WaitWhileDestroyPipeline wait(items, Delays{.beforeevery = 0.1f});
        co_await wait;
        flag = true;
    }({gone.Get(), kept.Get()}, finished));
    // 0.15 s is already past one 0.1 s pause, yet the wait must still hold; it must have ended by
    // 0.45 s.
    w.Run(0.15f);
    EXPECT_FALSE(finished);
    w.Run(0.3f);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(BonusWorld::OnBoard(kept));
}

TEST(DestroyingPipelineTest, ASecondPipelineInTheSceneRemovesItself) {
    BonusWorld w;
    auto* first = DestroyingPipeline::THIS;
    // Held as a Ref because it tests false once the object is destroyed, which a raw pointer could
    // not show.
    Platform::Ref<Platform::GameObject> second = Platform::GameObject::Create("Second");
    second->AddComponent<DestroyingPipeline>();
    w.RunFrames(2);
    EXPECT_EQ(DestroyingPipeline::THIS, first);
    EXPECT_FALSE(second);
}

TEST(DestroyingPipelineTest, ASceneWithoutOneGetsOneOnFirstUseAndItsWaitsHold) {
    ItemWorld w;  // no pipeline in this scene
    w.Build(ItemWorld::Layout({"....", "....", "....", "...."}), kColours);
    ASSERT_FALSE(DestroyingPipeline::THIS);
    Platform::Ref<Item> item = w.ItemAt(1, 1);
    bool done = false;
    DestroyingPipeline::Queue({item.Get()}, Delays{.before = 0.2f}, [&] { done = true; });
    EXPECT_TRUE(DestroyingPipeline::THIS);
    // The pipeline made by Queue must honour the delay from its very first bunch: at 0.1 s of the
    // 0.2 s nothing is marked yet, at 0.3 s the callback has run.
    w.engine.RunFor(0.1f);
    EXPECT_FALSE(done);
    EXPECT_FALSE(item->destroying);
    w.engine.RunFor(0.2f);
    EXPECT_TRUE(done);
}

// --- The plus-five marker ------------------------------------------------------------------

struct PlusFiveCase {
    const char* name;
    ItemTestLevel::State state;
    int added;
};

class PlusFive : public testing::TestWithParam<PlusFiveCase> {};

TEST_P(PlusFive, AddsFiveSecondsOnlyWhilePlaying) {
    const PlusFiveCase& c = GetParam();
    BonusWorld w;
    w.level->limitType = Scripts::Level::LIMIT::TIME;
    w.level->limit = 30;
    w.Make(kOpen, kColours);
    Item* item = w.ItemAt(1, 1);
    auto* marker = Platform::Templates::Instantiate("PlusTime", item->gameObject());
    item->plusTimeObj = marker;
    Platform::Ref<Platform::GameObject> markerRef = marker;
    w.host->state = c.state;
    // Read after the board is built, so that the difference below holds only what the destruction
    // adds: 30 becomes 35 while playing and stays 30 otherwise.
    const int limit = w.level->limit;
    item->DestroyItem(true, true, w.ItemAt(0, 0));
    w.RunFrames(3);
    EXPECT_EQ(w.level->limit - limit, c.added);
    // The item must let go of its marker, or the marker would leave the board together with it.
    EXPECT_FALSE(item->plusTimeObj);
    EXPECT_TRUE(markerRef);  // detached, it plays out for a second
    w.Run(1.1f);
    EXPECT_FALSE(markerRef);
}

INSTANTIATE_TEST_SUITE_P(States, PlusFive,
                         testing::Values(PlusFiveCase{"Playing", ItemTestLevel::State::Playing, 5},
                                         PlusFiveCase{"PreWinAnimations",
                                                      ItemTestLevel::State::Other, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Toffola::Tests

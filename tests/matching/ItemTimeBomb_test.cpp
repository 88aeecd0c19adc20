/*
 * Checks a bomb that starts from the level's bombTimer, shows the number on its label, counts down
 * by one per turn and fails the level at zero. Turns are not played: the tests raise the turnEnd
 * event themselves and read the failures that BonusWorld counts through its bombFailed hook.
 */
#include <gtest/gtest.h>

#include "matching/ItemTimeBomb.h"
#include "platform/draw/TextMesh.h"
#include "tests/matching/support/BonusWorld.h"

namespace Toffola::Tests {
namespace {

using Scripts::Items::itemTimeBomb;

const std::vector<std::string> kOpen = {"....", "....", "....", "...."};
const std::vector<std::string> kColours = {"0123", "1230", "2301", "3012"};

struct CountCase {
    const char* name;
    int bombTimer;
    // Number of the turn end, from 1, that fails the level. A timer of 15 fails at the 15th;
    // timers of 1 and 0 both fail at the first.
    int failsAtTurn;
};

class TimeBombCount : public testing::TestWithParam<CountCase> {};

TEST_P(TimeBombCount, CountsDownOncePerTurnAndFailsTheLevelAtZero) {
    const CountCase& c = GetParam();
    BonusWorld w;
    // The data is laid out by hand instead of through Make, because bombTimer must be in it before
    // the field is built.
    auto data = ItemWorld::Layout(kOpen);
    data.bombTimer = c.bombTimer;
    w.Build(data, kColours);
    auto* bomb = static_cast<itemTimeBomb*>(w.Put("TimeBomb", 1, 1, 0));
    EXPECT_EQ(bomb->timerLabel->text, std::to_string(c.bombTimer));
    for (int turn = 1; turn < c.failsAtTurn; ++turn) {
        w.turnEnd.Invoke();
        EXPECT_EQ(w.bombFailed, 0) << "turn " << turn;
    }
    w.turnEnd.Invoke();
    EXPECT_EQ(w.bombFailed, 1);
    // For the case that starts at 0 this also shows that the timer stops there and does not go to
    // -1.
    EXPECT_EQ(bomb->timer, 0);
    EXPECT_EQ(bomb->timerLabel->text, "0");
}

INSTANTIATE_TEST_SUITE_P(Timers, TimeBombCount,
                         testing::Values(CountCase{"Fifteen", 15, 15}, CountCase{"One", 1, 1},
                                         CountCase{"Zero", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItemTimeBombTest, ADestroyedBombStopsCounting) {
    BonusWorld w;
    auto data = ItemWorld::Layout(kOpen);
    data.bombTimer = 2;
    w.Build(data, kColours);
    auto* bomb = w.Put("TimeBomb", 1, 1, 0);
    // Takes the timer from 2 to 1, so a bomb that still listened would fail the level at the next
    // turn end.
    w.turnEnd.Invoke();
    bomb->DestroyItem(true, true);
    w.Run(0.5f);
    EXPECT_FALSE(bomb->gameObject()->activeInHierarchy());
    for (int i = 0; i < 5; ++i)
        w.turnEnd.Invoke();
    EXPECT_EQ(w.bombFailed, 0);
}

TEST(ItemTimeBombTest, LostLevelAnimationZeroesTheLimitAndCallsBack) {
    BonusWorld w;
    w.Make(kOpen, kColours);
    auto* bomb = static_cast<itemTimeBomb*>(w.Put("TimeBomb", 1, 1, 0));
    bool called = false;
    bomb->ExlodeAnimation(false, [&] { called = true; });
    // The limit drops to 0 within the call itself, while the callback waits for the animation and
    // must have come by 1.5 s.
    EXPECT_EQ(w.level->limit, 0);
    EXPECT_FALSE(called);
    w.Run(1.5f);
    EXPECT_TRUE(called);
}

}  // namespace
}  // namespace Toffola::Tests

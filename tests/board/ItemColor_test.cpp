#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/ColorGenerator.h"
#include "board/Item.h"
#include "board/Square.h"
#include "platform/core/Random.h"
#include "tests/board/support/ItemWorld.h"

namespace Toffola::Tests {
namespace {

using Scripts::Items::ColorGenerator;

// The square under test is (2, 2) of a 5 x 5 field; its neighbours in the four directions are
// painted, everything else gets colour 5, which no case asks about.
struct ColourCase {
    const char* name;
    std::vector<std::string> colours;
    int colorLimit;
    int colour;
    int expectedCount;
};

const std::vector<std::string> kFiller{"55555", "55555", "55555", "55555", "55555"};

class ItemColorTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ItemColorTest, CountsLikeNeighboursInTheirOrder) {
    const ColourCase& c = GetParam();
    ItemWorld world;
    world.level->colorLimit = c.colorLimit;
    ASSERT_TRUE(world.Build(ItemWorld::Layout({".....", ".....", ".....", ".....", "....."})));
    world.Paint(kFiller);
    world.Paint(c.colours);
    EXPECT_EQ(ColorGenerator::GetMatchColorAround(*world.At(2, 2), c.colour), c.expectedCount);
    // A count of two excludes the colour unless every colour is excluded.
    std::set<int> drawn;
    for (int i = 0; i < 300; ++i)
        drawn.insert(ColorGenerator::GenColor(*world.At(2, 2)));
    EXPECT_EQ(drawn.count(c.colour) == 0, c.expectedCount >= 2) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    ItemColour, ItemColorTest,
    ::testing::Values(
        ColourCase{"two below", {"55555", "55555", "55555", "55155", "55155"}, 5, 1, 2},
        ColourCase{"near then far of another colour",
                   {"55555", "55555", "55555", "55055", "55155"},
                   5,
                   1,
                   1},
        // Down finds 0 then 1 (count 1); up restarts at 1 and adds 1.
        ColourCase{"up restarts the count", {"55155", "55155", "55555", "55055", "55155"}, 5, 1, 2},
        // Two below, then one to the left overwrites the count with 1.
        ColourCase{"left overwrites", {"55555", "55555", "52555", "55255", "55255"}, 5, 2, 1}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(ItemColorGenTest, EveryColourExcludedKeepsTheFirstDraw) {
    ItemWorld world;
    world.level->colorLimit = 3;
    ASSERT_TRUE(world.Build(ItemWorld::Layout({".....", ".....", ".....", ".....", "....."})));
    world.Paint(kFiller);
    world.Paint({"55155", "55155", "55522", "55055", "55055"});
    for (int seed = 1; seed <= 20; ++seed) {
        Platform::Random::InitState(seed);
        const int first = Platform::Random::Range(0, 3);
        Platform::Random::InitState(seed);
        EXPECT_EQ(ColorGenerator::GenColor(*world.At(2, 2)), first);
    }
}

TEST(ItemColorGenTest, ReshuffleNeverDrawsTheHighestColour) {
    ItemWorld world;
    world.level->colorLimit = 6;
    ASSERT_TRUE(world.Build(ItemWorld::Layout({".....", ".....", ".....", ".....", "....."})));
    // The corner sees two squares down and two to the right, all of other colours: nothing is
    // excluded there.
    world.Paint({"523", "0", "1"});
    world.host->state = ItemTestLevel::State::RegenLevel;
    std::set<int> drawn;
    for (int i = 0; i < 600; ++i)
        drawn.insert(ColorGenerator::GenColor(*world.At(0, 0)));
    EXPECT_EQ(drawn.count(5), 0u);
    EXPECT_EQ(drawn.size(), 5u);
    world.host->state = ItemTestLevel::State::Playing;
    for (int i = 0; i < 600; ++i)
        drawn.insert(ColorGenerator::GenColor(*world.At(0, 0)));
    EXPECT_EQ(drawn.count(5), 1u);
}

}  // namespace
}  // namespace Toffola::Tests

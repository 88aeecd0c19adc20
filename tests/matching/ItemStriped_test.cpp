/*
 * Checks striped items, which clear a whole row or column when hit, on a 5x5 board. One
 * parameterised test runs the same steps for both directions and compares the items left, score,
 * counted squares and recorded flash; another lays one or two wires over the item and hits it
 * once. The last one fires two lines together to show that the sound is limited while the flashes
 * are not.
 */
#include <gtest/gtest.h>

#include "board/Square.h"
#include "tests/matching/support/BonusWorld.h"

namespace Toffola::Tests {
namespace {

using Scripts::Items::Item;
using Scripts::Level::SquareTypes;

const std::vector<std::string> kOpen = {".....", ".....", ".....", ".....", "....."};
// No three alike in a line, also after a row or a column has gone.
const std::vector<std::string> kColours = {"01234", "12340", "23401", "34012", "40123"};

struct LineCase {
    const char* name;
    // Name of the pool the item is taken from, handed to Put.
    const char* kind;
    bool horizontal;
};

class StripedLine : public testing::TestWithParam<LineCase> {};

TEST_P(StripedLine, ClearsItsLineAndCountsItsSquares) {
    const LineCase& c = GetParam();
    BonusWorld w;
    w.Make(kOpen, kColours);
    // Column 2, row 3: the two indices differ, so a mix-up of row and column would clear the wrong
    // cells and show.
    Item* striped = w.Put(c.kind, 2, 3, 0);
    ASSERT_TRUE(striped);
    std::vector<Platform::Ref<Item>> line, others;
    for (int r = 0; r < 5; ++r)
        for (int col = 0; col < 5; ++col) {
            // The lists are filled after the striped item is placed, so it is in the line list
            // itself and must go with the others.
            const bool inLine = c.horizontal ? r == 3 : col == 2;
            (inLine ? line : others).emplace_back(w.ItemAt(col, r));
        }
    const int score = w.host->score;
    striped->DestroyItem(true, true);
    w.Run(0.5f);
    for (const auto& it : line)
        EXPECT_FALSE(BonusWorld::OnBoard(it));
    for (const auto& it : others)
        EXPECT_TRUE(it && it->gameObject()->activeInHierarchy());
    EXPECT_EQ(w.host->score - score, 50);  // the striped item and the four others
    std::vector<std::pair<int, int>> squares;
    // Order matters, as the vectors are compared element by element: the row case expects (0, 3)
    // up to (4, 3), the column case (2, 0) up to (2, 4).
    for (int i = 0; i < 5; ++i)
        squares.emplace_back(c.horizontal ? i : 2, c.horizontal ? 3 : i);
    EXPECT_EQ(w.target->squares, squares);
    EXPECT_EQ(w.flashes, std::vector<bool>{c.horizontal});
}

INSTANTIATE_TEST_SUITE_P(Lines, StripedLine,
                         testing::Values(LineCase{"Row", "HORIZONTAL_STRIPED", true},
                                         LineCase{"Column", "VERTICAL_STRIPED", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WireCase {
    const char* name;
    int layers;
    // With one layer the same hit takes the wire and fires the line; with two it takes the upper
    // wire and nothing more.
    bool fires;
};

class StripedOnWire : public testing::TestWithParam<WireCase> {};

// Reached directly (as a pair effect reaches it): one wire layer goes per hit.
TEST_P(StripedOnWire, LosesOneLayerAndFiresOnlyWhenFree) {
    const WireCase& c = GetParam();
    BonusWorld w;
    w.Make({".....", ".....", ".....", "..W..", "....."}, kColours);
    // The wire template has one level: a second wire is laid on top.
    for (int extra = 1; extra < c.layers; ++extra)
        w.At(2, 3)->CreateObstacle(SquareTypes::WireBlock, 1);
    Item* striped = w.Put("HORIZONTAL_STRIPED", 2, 3, 0);
    ASSERT_TRUE(striped);
    Platform::Ref<Item> neighbour = w.ItemAt(0, 3);
    // A Ref, since the item may have left the board by the time it is checked.
    Platform::Ref<Item> self = striped;
    striped->Destroy(striped, nullptr);
    w.Run(0.5f);
    // Item and neighbour share one fate: both go when the line fires, and both stay while a wire
    // is left.
    EXPECT_EQ(BonusWorld::OnBoard(neighbour), !c.fires);
    EXPECT_EQ(BonusWorld::OnBoard(self), !c.fires);
    if (!c.fires) {
        EXPECT_FALSE(self->destroying);
        // One of the two wires must still be on top of the square, so exactly one layer went.
        EXPECT_EQ(w.At(2, 3)->GetSubSquare()->type, SquareTypes::WireBlock);
    }
}

INSTANTIATE_TEST_SUITE_P(Wires, StripedOnWire,
                         testing::Values(WireCase{"OneLayer", 1, true},
                                         WireCase{"TwoLayers", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two lines in one hit: the line sound plays once (the limiter), the flash twice.
TEST(ItemStripedTest, TwoLinesAtOnceSoundOnceThroughTheLimiter) {
    BonusWorld w;
    w.Make(kOpen, kColours);
    // Rows 1 and 3, so neither line runs through the other striped item and each is set off by its
    // own hit.
    Item* a = w.Put("HORIZONTAL_STRIPED", 0, 1, 0);
    Item* b = w.Put("HORIZONTAL_STRIPED", 0, 3, 1);
    a->DestroyItem(true, true);
    b->DestroyItem(true, true);
    w.Run(0.1f);
    EXPECT_EQ(w.Played("strippedExplosion"), 1);
    EXPECT_EQ(w.flashes.size(), 2u);
    Item* c = w.Put("VERTICAL_STRIPED", 4, 4, 2);
    // Lets the limiter's hold run out: by the third hit more than 0.3 s have passed since the
    // first two, and the sound plays again.
    w.Run(0.2f);
    c->DestroyItem(true, true);
    w.Run(0.1f);
    EXPECT_EQ(w.Played("strippedExplosion"), 2);
}

}  // namespace
}  // namespace Toffola::Tests

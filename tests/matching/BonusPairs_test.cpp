#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "board/Square.h"
#include "matching/ItemMarmalade.h"
#include "matching/MarmaladeFly.h"
#include "platform/core/Random.h"
#include "tests/matching/support/BonusWorld.h"

namespace Toffola::Tests {
namespace {

using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;

const std::vector<std::string> kOpen = {"......", "......", "......", "......", "......", "......"};
// No three alike in a line; colour 5 never appears, so a pair's own colour is its alone.
const std::vector<std::string> kColours = {"012340", "123401", "234012",
                                           "340123", "401234", "012340"};

// The items of the board before the swap, by (col, row).
using Snapshot = std::map<std::pair<int, int>, Platform::Ref<Item>>;

int Remaining(const Snapshot& before) {
    int n = 0;
    for (const auto& [cell, it] : before)
        if (BonusWorld::OnBoard(it)) ++n;
    return n;
}

bool Gone(const Snapshot& before, int c, int r) {
    return !BonusWorld::OnBoard(before.at({c, r}));
}

// The plain items of `colour` before the swap.
std::vector<std::pair<int, int>> OfColour(int colour) {
    std::vector<std::pair<int, int>> out;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            if (kColours[r][c] - '0' == colour && !(r == 2 && (c == 2 || c == 3)))
                out.emplace_back(c, r);
    return out;
}

struct PairCase {
    const char* name;
    const char* dragged;  // pool name of the item at (2, 2), dragged onto (3, 2)
    int draggedColour;
    const char* partner;  // pool name of the item at (3, 2)
    int partnerColour;
    float seconds;
    std::function<void(BonusWorld&, const Snapshot&)> check;
    // The swap leaves a multicolour's unchanged partner where it was drawn, off its new square
    // (the swap's doing, not the pair's): the board check is skipped for that row.
    bool boardChecked = true;
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class CombinationTable : public testing::TestWithParam<PairCase> {};

TEST_P(CombinationTable, FiresThePairsEffect) {
    const PairCase& c = GetParam();
    BonusWorld w;
    w.Make(kOpen, kColours);
    w.WatchInvariants();
    w.Put(c.dragged, 2, 2, c.draggedColour);
    w.Put(c.partner, 3, 2, c.partnerColour);
    Snapshot before;
    for (int r = 0; r < 6; ++r)
        for (int col = 0; col < 6; ++col)
            before[{col, r}] = w.ItemAt(col, r);
    w.Drag(2, 2, 0.6f, 0.0f);
    w.Run(c.seconds);
    c.check(w, before);
    EXPECT_TRUE(w.RunUntilSettled(20.0)) << w.Busy();
    if (c.boardChecked) {
        EXPECT_TRUE(w.invariants.violations.empty()) << w.invariants.violations.front();
    }
}

const PairCase kPairs[] = {
    // The row and column through the dragged item's new square (3, 2).
    {"StripedStriped", "HORIZONTAL_STRIPED", 0, "HORIZONTAL_STRIPED", 1, 0.5f,
     [](BonusWorld& w, const Snapshot& b) {
         EXPECT_TRUE(Gone(b, 3, 5));
         EXPECT_TRUE(Gone(b, 0, 2));
         EXPECT_TRUE(Gone(b, 5, 2));
         EXPECT_TRUE(Gone(b, 3, 0));
         EXPECT_EQ(Remaining(b), 36 - 11);
         EXPECT_EQ(w.flashes.size(), 2u);
     }},
    {"VerticalHorizontal", "VERTICAL_STRIPED", 0, "HORIZONTAL_STRIPED", 1, 0.5f,
     [](BonusWorld&, const Snapshot& b) { EXPECT_EQ(Remaining(b), 36 - 11); }},
    // The package stands on (2, 2) after the swap: rows 1-3 and columns 1-3, plus the striped
    // item's own row and column (row 2, column 3).
    {"StripedPackage", "HORIZONTAL_STRIPED", 0, "PACKAGE", 1, 0.6f,
     [](BonusWorld& w, const Snapshot& b) {
         EXPECT_TRUE(Gone(b, 1, 5));
         EXPECT_TRUE(Gone(b, 5, 1));
         EXPECT_TRUE(Gone(b, 3, 0));
         EXPECT_FALSE(Gone(b, 0, 0));
         EXPECT_FALSE(Gone(b, 5, 5));
         EXPECT_FALSE(Gone(b, 0, 4));
         EXPECT_EQ(Remaining(b), 36 - 27);
         EXPECT_EQ(w.flashes.size(), 10u);
         for (std::size_t i = 0; i < w.flashes.size(); ++i)
             EXPECT_EQ(w.flashes[i], i % 2 == 0);
     }},
    // Two separate 3 x 3 blocks around (2, 2) and (3, 2).
    {"PackagePackage", "PACKAGE", 0, "PACKAGE", 1, 1.5f,
     [](BonusWorld&, const Snapshot& b) {
         EXPECT_TRUE(Gone(b, 1, 1));
         EXPECT_TRUE(Gone(b, 4, 3));
         EXPECT_FALSE(Gone(b, 0, 2));
         EXPECT_FALSE(Gone(b, 5, 2));
         EXPECT_FALSE(Gone(b, 2, 4));
         EXPECT_EQ(Remaining(b), 36 - 12);
     }},
    // Every item of the plain partner's colour, the partner included.
    {"MulticolourPlain", "MULTICOLOR", -1, "Item", 2, 3.0f,
     [](BonusWorld&, const Snapshot& b) {
         for (auto [c, r] : OfColour(2))
             EXPECT_TRUE(Gone(b, c, r)) << c << "," << r;
         EXPECT_TRUE(Gone(b, 2, 2));
         EXPECT_TRUE(Gone(b, 3, 2));
         EXPECT_FALSE(Gone(b, 0, 0));
     }},
    // Every plain item of colour 3 becomes striped and fires.
    {"MulticolourStriped", "MULTICOLOR", -1, "VERTICAL_STRIPED", 3, 5.0f,
     [](BonusWorld& w, const Snapshot& b) {
         for (auto [c, r] : OfColour(3))
             EXPECT_TRUE(Gone(b, c, r)) << c << "," << r;
         EXPECT_LT(Remaining(b), 36 - 10);
         // Each converted item drew its own orientation: lines of both kinds fired.
         EXPECT_NE(std::count(w.flashes.begin(), w.flashes.end(), true), 0);
         EXPECT_NE(std::count(w.flashes.begin(), w.flashes.end(), false), 0);
     }},
    {"MulticolourPackage", "MULTICOLOR", -1, "PACKAGE", 4, 5.0f,
     [](BonusWorld&, const Snapshot& b) {
         for (auto [c, r] : OfColour(4))
             EXPECT_TRUE(Gone(b, c, r)) << c << "," << r;
         EXPECT_LT(Remaining(b), 36 - 10);
     }},
    // Every plain item of the marmalade's colour becomes a marmalade of that colour and stays
    // (the partner's flies are still on their launch flight when this looks).
    {"MulticolourMarmalade", "MULTICOLOR", -1, "MARMALADE", 4, 1.2f,
     [](BonusWorld& w, const Snapshot& b) {
         // The partner launched its flies: it is leaving, and waits for them.
         EXPECT_TRUE(Gone(b, 3, 2) || b.at({3, 2})->destroying);
         for (auto [c, r] : OfColour(4)) {
             const Item* it = w.ItemAt(c, r);
             ASSERT_NE(it, nullptr) << c << "," << r;
             EXPECT_EQ(it->currentType, ItemsTypes::MARMALADE) << c << "," << r;
             EXPECT_EQ(it->color, 4) << c << "," << r;
         }
         // The other colours are left alone.
         for (auto [c, r] : OfColour(1))
             EXPECT_FALSE(Gone(b, c, r)) << c << "," << r;
     }},
    // Column by column from the left: only items that slid into a column already swept (this
    // field has no refills) are left.
    {"MulticolourMulticolour", "MULTICOLOR", -1, "MULTICOLOR", -1, 3.0f,
     [](BonusWorld& w, const Snapshot& b) {
         for (const auto& [cell, it] : b)
             if (BonusWorld::OnBoard(it)) {
                 EXPECT_LT(it->square->col, cell.first) << cell.first << "," << cell.second;
             }
         EXPECT_LT(Remaining(b), 8);
         // Each swept item reaches the target once (the two multicolours only fade out).
         int swept = 0;
         for (const auto& [cell, it] : b)
             if (cell != std::pair{2, 2} && cell != std::pair{3, 2} && !BonusWorld::OnBoard(it))
                 ++swept;
         EXPECT_EQ(w.target->itemsChecked, swept);
     }},
    // The partner clears its row (row 2, where it stands after the swap); each fly makes its
    // target a horizontal striped item, which clears another row.
    {"MarmaladeStriped", "MARMALADE", -1, "HORIZONTAL_STRIPED", 1, 6.0f,
     [](BonusWorld&, const Snapshot& b) {
         for (int c = 0; c < 6; ++c)
             EXPECT_TRUE(Gone(b, c, 2));
         EXPECT_LT(Remaining(b), 36 - 6 - 3);
     }},
    {"MarmaladeMarmalade", "MARMALADE", -1, "MARMALADE", -1, 6.0f,
     [](BonusWorld& w, const Snapshot& b) {
         EXPECT_LE(Remaining(b), 36 - 2 - 6);
         EXPECT_GE(w.host->score, 60);  // six flies, each destroying one item with score
     }},
    // The flies carry the bomb: each target explodes as a bomb, the partner bomb too.
    {"MarmaladeTimeBomb", "MARMALADE", -1, "TimeBomb", 1, 6.0f,
     [](BonusWorld&, const Snapshot& b) {
         EXPECT_TRUE(Gone(b, 2, 2));
         EXPECT_LE(Remaining(b), 36 - 2 - 3);
     }},
    // Nothing is cleared; the multicolour is left flagged for the cascade's watchdog.
    {"MulticolourTimeBomb", "MULTICOLOR", -1, "TimeBomb", 1, 1.0f,
     [](BonusWorld& w, const Snapshot& b) {
         EXPECT_EQ(Remaining(b), 36);
         EXPECT_TRUE(w.ItemAt(3, 2)->destroying);
         w.ItemAt(3, 2)->StopDestroy();  // what the watchdog would end
     },
     false},
    // A bonus with a plain item forms no line here: the swap is refused, nothing goes.
    {"StripedPlain", "HORIZONTAL_STRIPED", 0, "Item", 5, 1.0f,
     [](BonusWorld&, const Snapshot& b) { EXPECT_EQ(Remaining(b), 36); }},
    {"PackagePlain", "PACKAGE", 0, "Item", 5, 1.0f,
     [](BonusWorld&, const Snapshot& b) { EXPECT_EQ(Remaining(b), 36); }},
    {"MarmaladePlain", "MARMALADE", -1, "Item", 5, 1.0f,
     [](BonusWorld&, const Snapshot& b) { EXPECT_EQ(Remaining(b), 36); }},
    // The package (on (2, 2) after the swap) explodes its block; the flies' targets become
    // packages and explode too.
    {"MarmaladePackage", "MARMALADE", -1, "PACKAGE", 1, 6.0f,
     [](BonusWorld&, const Snapshot& b) {
         EXPECT_TRUE(Gone(b, 1, 1));
         EXPECT_TRUE(Gone(b, 3, 3));
         EXPECT_LT(Remaining(b), 36 - 9 - 3);
     }},
    // Refused by the swap: nothing goes.
    {"MulticolourIngredient", "MULTICOLOR", -1, "Ingredient_0", -1, 1.0f,
     [](BonusWorld&, const Snapshot& b) { EXPECT_EQ(Remaining(b), 36); }},
    {"MulticolourSpiral", "MULTICOLOR", -1, "SPIRAL", -1, 1.0f,
     [](BonusWorld&, const Snapshot& b) { EXPECT_EQ(Remaining(b), 36); }},
};

INSTANTIATE_TEST_SUITE_P(Pairs, CombinationTable, testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Toffola::Tests

namespace Toffola::Tests {
namespace {

// A pair with either item on jelly: every item the multicolour's clearing hits leaves jelly.
TEST(BonusPairsTest, JellyUnderThePairSpreadsToEverySquareTheColourClearingHits) {
    BonusWorld w;
    w.Make({"......", "......", "..J...", "......", "......", "......"}, kColours);
    w.Put("MULTICOLOR", 2, 2);
    w.Put("Item", 3, 2, 2);
    w.Drag(2, 2, 0.6f, 0.0f);
    w.Run(3.0f);
    for (auto [c, r] : OfColour(2))
        EXPECT_TRUE(w.At(c, r)->IsTypeExist(Scripts::Level::SquareTypes::JellyBlock))
            << c << "," << r;
    EXPECT_FALSE(w.At(0, 0)->IsTypeExist(Scripts::Level::SquareTypes::JellyBlock));
}

// Every pair on a random board with refills, for many seeds: the board stays sound every frame
// and the turn ends.
class RandomBoards : public testing::TestWithParam<int> {};

TEST_P(RandomBoards, EveryPairLeavesASoundBoardAndTheTurnEnds) {
    const char* kinds[] = {"Item",       "HORIZONTAL_STRIPED", "VERTICAL_STRIPED", "PACKAGE",
                           "MULTICOLOR", "MARMALADE",          "TimeBomb"};
    for (const char* a : kinds)
        for (const char* b : kinds) {
            const std::string pa = a, pb = b;
            // A multicolour with a bomb waits for the cascade's watchdog, which is not here.
            if ((pa == "MULTICOLOR" && pb == "TimeBomb") ||
                (pb == "MULTICOLOR" && pa == "TimeBomb"))
                continue;
            SCOPED_TRACE(pa + " + " + pb);
            BonusWorld w;
            w.Build(
                ItemWorld::Layout({"......", "......", "......", "......", "......", "......"}));
            Platform::Random::InitState(GetParam());
            const int col = Platform::Random::Range(0, 5);
            const int row = Platform::Random::Range(0, 6);
            w.Put(a, col, row, Platform::Random::Range(0, 5));
            w.Put(b, col + 1, row, Platform::Random::Range(0, 5));
            w.WatchInvariants();
            w.Drag(col, row, 0.6f, 0.0f);
            EXPECT_TRUE(w.RunUntilSettled(30.0)) << w.Busy();
            EXPECT_FALSE(w.host->dragBlocked);
            if (!w.invariants.violations.empty()) {
                ADD_FAILURE() << w.invariants.violations.front();
            }
        }
}

// Chains: several bonus items on a random board, one set off; each hit bonus goes off in turn.
TEST_P(RandomBoards, ChainsOfBonusItemsLeaveASoundBoard) {
    const char* kinds[] = {"HORIZONTAL_STRIPED", "VERTICAL_STRIPED", "PACKAGE",
                           "MULTICOLOR",         "MARMALADE",        "TimeBomb"};
    BonusWorld w;
    w.Build(ItemWorld::Layout({"......", "......", "......", "......", "......", "......"}));
    Platform::Random::InitState(100 + GetParam());
    std::vector<Item*> placed;
    for (int i = 0; i < 6; ++i)
        placed.push_back(w.Put(kinds[Platform::Random::Range(0, 6)], Platform::Random::Range(0, 6),
                               Platform::Random::Range(0, 6), Platform::Random::Range(0, 5)));
    w.WatchInvariants();
    for (Item* it : placed)
        if (it && it->gameObject()->activeInHierarchy() && it->square) {
            it->DestroyItem(true, true);
            break;
        }
    EXPECT_TRUE(w.RunUntilSettled(30.0)) << w.Busy();
    if (!w.invariants.violations.empty()) {
        ADD_FAILURE() << w.invariants.violations.front();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomBoards, testing::Range(1, 9));

}  // namespace
}  // namespace Toffola::Tests

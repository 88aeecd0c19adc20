/*
 * Checks which colour a multicolour item clears: that of the item that hit it, a random one when
 * it goes alone, or that of the first plain item during the win sequence. The items of a colour
 * are collected before the hit, as Refs, and looked at again after a few seconds of game time. The
 * remaining tests start its IterateItems coroutine directly with an action that only records or
 * counts, which shows the pauses between items and the skipping of items that have gone without
 * the rest of the effect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/Square.h"
#include "matching/ItemMulticolor.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "tests/matching/support/BonusWorld.h"

namespace Toffola::Tests {
namespace {

using Scripts::Items::Item;
using Scripts::Items::ItemMulticolor;

const std::vector<std::string> kOpen = {".....", ".....", ".....", ".....", "....."};
// A Latin square: each colour stands once in every row and column, so there are five of each and
// no two neighbours are alike.
const std::vector<std::string> kColours = {"01234", "12340", "23401", "34012", "40123"};

// Bonus items are left out even if their colour number fits. Call this before the hit, since it
// reads the field as it is now and would miss items already removed.
std::vector<Platform::Ref<Item>> ItemsOfColour(BonusWorld& w, int colour) {
    std::vector<Platform::Ref<Item>> out;
    for (Item* it : w.field->GetItems())
        if (it->color == colour && it->currentType == Scripts::Items::ItemsTypes::NONE)
            out.emplace_back(it);
    return out;
}

TEST(ItemMulticolorTest, TakesTheColourOfTheItemThatHitIt) {
    BonusWorld w;
    w.Make(kOpen, kColours);
    auto* multi = w.Put("MULTICOLOR", 0, 0);
    const auto twos = ItemsOfColour(w, 2);
    const auto threes = ItemsOfColour(w, 3);
    // The multicolour stands in the corner that held a 0, so colour 2 still has all five of its
    // items.
    ASSERT_EQ(twos.size(), 5u);
    multi->DestroyItem(true, true, twos.front().Get());
    w.Run(2.0f);
    for (const auto& it : twos)
        EXPECT_FALSE(BonusWorld::OnBoard(it));
    for (const auto& it : threes)
        EXPECT_TRUE(BonusWorld::OnBoard(it));
    EXPECT_FALSE(multi->gameObject()->activeInHierarchy());
    EXPECT_GT(w.host->findMatchesCalls, 0);
}

// Alone it draws a colour below the highest: colorLimit 5 gives 0 ... 3, never 4.
TEST(ItemMulticolorTest, AloneNeverDrawsTheHighestColour) {
    std::set<int> cleared;
    for (int seed = 1; seed <= 24; ++seed) {
        BonusWorld w;
        w.Make(kOpen, kColours);
        auto* multi = w.Put("MULTICOLOR", 0, 0);
        std::vector<std::vector<Platform::Ref<Item>>> byColour;
        for (int c = 0; c < 5; ++c)
            byColour.push_back(ItemsOfColour(w, c));
        // Seeded right before the hit, so that random draws made while building the board cannot
        // shift the one under test.
        Platform::Random::InitState(seed);
        multi->DestroyItem(true, true);
        w.Run(2.0f);
        // A colour counts as drawn when none of its items is left on the board. Colour 0 starts
        // with four items here and the others with five, so an empty list cannot pass for a
        // cleared one.
        for (int c = 0; c < 5; ++c)
            if (std::none_of(byColour[c].begin(), byColour[c].end(), BonusWorld::OnBoard))
                cleared.insert(c);
    }
    EXPECT_EQ(cleared.count(4), 0u);
    // Over 24 seeds at least two colours must turn up; a fixed choice would pass the other checks
    // but fail this one.
    EXPECT_GE(cleared.size(), 2u);
    for (int c : cleared)
        EXPECT_LT(c, 4);
}

// During the level-end sequence it first clears the colour of the first plain item, row by row.
TEST(ItemMulticolorTest, DuringTheWinSequenceClearsTheFirstPlainItemsColour) {
    BonusWorld w;
    w.Make(kOpen, kColours);
    // Put in the last cell, so the first plain item row by row is the one at (0, 0), which has
    // colour 0.
    auto* multi = w.Put("MULTICOLOR", 4, 4);
    const auto zeros = ItemsOfColour(w, 0);
    w.preWin = true;
    multi->DestroyItem(true, true);
    w.Run(3.0f);
    for (const auto& it : zeros)
        EXPECT_FALSE(BonusWorld::OnBoard(it));
}

struct PaceCase {
    const char* name;
    int items;
    std::vector<float> actions;  // seconds after the start at which each item is handled
    float finished;
};

class Pacing : public testing::TestWithParam<PaceCase> {};

// Items go in pairs with 0.2 s between pairs. Five items are handled at 0, 0, 0.2, 0.2 and 0.4 s
// and the end follows at 0.6 s; a single item is handled at once and the end comes at 0.4 s.
TEST_P(Pacing, PausesAfterEverySecondItemAndBeforeFinishing) {
    const PaceCase& c = GetParam();
    BonusWorld w;
    w.Make(kOpen, kColours);
    auto* multi = static_cast<ItemMulticolor*>(w.Put("MULTICOLOR", 0, 0));
    std::vector<Platform::Ref<Item>> items;
    // Fills columns 1 to 4 from row 1 on, clear of the multicolour at (0, 0); the fifth item, i =
    // 4, lands at column 1, row 2.
    for (int i = 0; i < c.items; ++i)
        items.emplace_back(w.ItemAt(1 + i % 4, 1 + i / 4));
    std::vector<float> at;
    // Stays at -1 if the finish callback never runs, which the last check then reports.
    float finished = -1.0f;
    const float start = Platform::Time::time();
    multi->StartCoroutine(multi->IterateItems(
        items, [&](Item&) { at.push_back(Platform::Time::time() - start); },
        [&] { finished = Platform::Time::time() - start; }));
    w.Run(2.0f);
    ASSERT_EQ(at.size(), c.actions.size());
    for (std::size_t i = 0; i < at.size(); ++i)
        EXPECT_NEAR(at[i], c.actions[i], 0.02f) << "item " << i;
    EXPECT_NEAR(finished, c.finished, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Lists, Pacing,
                         testing::Values(PaceCase{"One", 1, {0.0f}, 0.4f},
                                         PaceCase{"Five", 5, {0.0f, 0.0f, 0.2f, 0.2f, 0.4f}, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItemMulticolorTest, SkipsItemsThatLeftBeforeTheirTurn) {
    BonusWorld w;
    w.Make(kOpen, kColours);
    auto* multi = static_cast<ItemMulticolor*>(w.Put("MULTICOLOR", 0, 0));
    std::vector<Platform::Ref<Item>> items{w.ItemAt(1, 1), w.ItemAt(2, 1), w.ItemAt(3, 1)};
    // The item stays in the list but is inactive when the coroutine reaches it, so two of three
    // are handled. The empty finish callback must be accepted too.
    items[2]->gameObject()->SetActive(false);
    int handled = 0;
    multi->StartCoroutine(multi->IterateItems(items, [&](Item&) { ++handled; }, {}));
    w.Run(1.0f);
    EXPECT_EQ(handled, 2);
}

}  // namespace
}  // namespace Toffola::Tests

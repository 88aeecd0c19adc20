#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Item.h"
#include "board/Square.h"
#include "platform/core/GameObject.h"
#include "tests/board/support/BoardFixtures.h"
#include "tests/board/support/ItemWorld.h"

namespace Toffola::Tests {
namespace {

using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;
using Scripts::Level::SquareTypes;

const std::vector<std::string> kColours{"01234", "23401", "40123", "12340", "34012"};

// Counts the items handed to the level target.
class CountingTarget : public RecordingTarget {
  public:
    void FulfillTarget(std::span<Item* const> items) override {
        counted += static_cast<int>(items.size());
    }
    int counted = 0;
};

class ItemDestroyTest : public ::testing::Test {
  protected:
    void Build(const std::vector<std::string>& cells = {".....", ".....", ".....", ".....",
                                                        "....."}) {
        world.level->targetObject = target;
        world.WatchInvariants();
        ASSERT_TRUE(world.Build(ItemWorld::Layout(cells), kColours));
    }
    void TearDown() override {
        EXPECT_TRUE(world.invariants.violations.empty()) << world.invariants.violations.front();
    }
    // Runs a few frames: long enough for a destruction to finish, short enough that the
    // 0.5 s protection of a new kind still holds.
    void RunShortly() { world.RunFrames(6); }

    ItemWorld world;
    std::shared_ptr<CountingTarget> target = std::make_shared<CountingTarget>();
};

TEST_F(ItemDestroyTest, APlainItemScoresOnceIsCountedAndLeavesItsSquare) {
    Build({".....", ".....", "..G..", ".....", "....."});
    Item* item = world.ItemAt(2, 2);
    ASSERT_EQ(world.At(2, 2)->subSquares.size(), 2u);
    item->DestroyItem(true);
    item->DestroyItem(true);  // already being destroyed: nothing more
    EXPECT_TRUE(item->destroying);
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    EXPECT_EQ(world.host->score, 10);
    EXPECT_EQ(world.host->popupScores, std::vector<int>{10});
    EXPECT_EQ(target->counted, 1);
    EXPECT_TRUE(world.host->Played("destroy"));
    EXPECT_NE(world.ItemAt(2, 2), item);  // the column moved down into the square
    EXPECT_TRUE(world.ItemAt(2, 2));
    // The plain item's effect hit its square: one level of the sugar under it broke.
    EXPECT_EQ(world.At(2, 2)->subSquares.size(), 1u);
}

// DestroyItem refuses protected items: they stay where they are, nothing is scored or counted
// and the destruction flags are cleared, so that a later call can destroy them.
struct RefusalCase {
    const char* name;
    const char* cells;      // row 2 of the field; the item is at (2, 2)
    const char* poolEntry;  // replaces the item when set
    int row;
    void (*protect)(Item&);
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemRefusalTest : public ItemDestroyTest,
                        public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ItemRefusalTest, ProtectedItemsStay) {
    const RefusalCase& c = GetParam();
    Build({".....", ".....", c.cells, ".....", "....."});
    Item* item = c.poolEntry ? world.Place(c.poolEntry, 2, c.row) : world.ItemAt(2, c.row);
    ASSERT_TRUE(item);
    if (c.protect) c.protect(*item);
    world.RunFrames(1);
    item->DestroyItem(true);
    RunShortly();
    EXPECT_EQ(world.ItemAt(2, c.row), item) << c.name;
    EXPECT_TRUE(item->gameObject()->activeSelf());
    EXPECT_FALSE(item->destroying);
    EXPECT_FALSE(item->destroyRoutineStarted);
    EXPECT_EQ(world.host->score, 0);
    EXPECT_EQ(target->counted, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Refusal, ItemRefusalTest,
    ::testing::Values(RefusalCase{"just_made_by_a_kind_change", ".....", nullptr, 2,
                                  [](Item& it) { it.dontDestroyForThisCombine = true; }},
                      RefusalCase{"not_explodable", ".....", nullptr, 2,
                                  [](Item& it) { it.SetExplodable(false); }},
                      // An ingredient above the bottom row has not reached the end of its fall.
                      RefusalCase{"ingredient_mid_fall", ".....", "Ingredient_0", 2, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemDestroyTest, AnItemOnAWireLosesTheWireAndStays) {
    Build({".....", ".....", "..W..", ".....", "....."});
    Item* item = world.ItemAt(2, 2);
    ASSERT_EQ(world.At(2, 2)->GetSubSquare()->type, SquareTypes::WireBlock);
    item->DestroyItem();
    RunShortly();
    EXPECT_EQ(world.ItemAt(2, 2), item);
    EXPECT_NE(world.At(2, 2)->GetSubSquare()->type, SquareTypes::WireBlock);
    EXPECT_EQ(world.host->score, 0);
    // Free of the wire it is destroyed like any other.
    item->DestroyItem();
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    EXPECT_EQ(world.host->score, 10);
}

TEST_F(ItemDestroyTest, AnEffectDestroysAnItemJustMadeByAKindChange) {
    Build();
    Item* item = world.ItemAt(2, 2);
    item->dontDestroyForThisCombine = true;
    item->DestroyItem(false, true, world.ItemAt(1, 2));
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    EXPECT_EQ(world.host->score, 10);
}

TEST_F(ItemDestroyTest, ABottomIngredientLeavesTheBoard) {
    Build();
    Item* ingredient = world.Place("Ingredient_0", 2, 4);
    ASSERT_TRUE(ingredient);
    world.RunFrames(1);
    ingredient->DestroyItem();
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    EXPECT_NE(world.ItemAt(2, 4), ingredient);
    EXPECT_EQ(target->counted, 1);
}

TEST_F(ItemDestroyTest, APendingKindTurnsIntoThatKindOfTheSameColour) {
    Build();
    Item* item = world.ItemAt(2, 2);
    const int colour = item->color;
    item->NextType(ItemsTypes::PACKAGE);
    item->DestroyItem();
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    Item* package = world.ItemAt(2, 2);
    ASSERT_TRUE(package);
    EXPECT_NE(package, item);
    EXPECT_EQ(package->currentType, ItemsTypes::PACKAGE);
    EXPECT_EQ(package->color, colour);
    EXPECT_EQ(world.host->score, 10);
    EXPECT_EQ(target->counted, 1);
    EXPECT_TRUE(world.host->Played("appearStipedColorBomb"));
    EXPECT_FALSE(item->gameObject()->activeSelf());  // the old piece went back to the pool
}

TEST_F(ItemDestroyTest, AKindChangeAboveAFreedSquareLeavesNoSquareHoldingTheOldPiece) {
    Build();
    Item* old = world.ItemAt(2, 3);
    // The square below is freed in this very frame, before anything has fallen into it.
    Item* below = world.ItemAt(2, 4);
    below->OnDestroyItem(*below);
    Item::ReturnToPool(below->gameObject());
    old->NextType(ItemsTypes::PACKAGE);
    old->ChangeType({}, true);
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    // The new piece fell into the freed square; a square still holding the pooled old piece
    // would never be refilled.
    ASSERT_TRUE(world.ItemAt(2, 4));
    EXPECT_EQ(world.ItemAt(2, 4)->currentType, ItemsTypes::PACKAGE);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            Item* held = world.ItemAt(c, r);
            ASSERT_TRUE(held) << c << "," << r;
            EXPECT_TRUE(held->gameObject()->activeInHierarchy()) << c << "," << r;
        }
}

TEST_F(ItemDestroyTest, PendingKindChangesAreCarriedOutOnlyInPlay) {
    Build();
    Item* a = world.ItemAt(1, 1);
    Item* b = world.ItemAt(3, 3);
    a->NextType(ItemsTypes::VERTICAL_STRIPED);
    b->NextType(ItemsTypes::PACKAGE);
    world.host->state = ItemTestLevel::State::Other;
    a->CheckAndChangeTypes();
    EXPECT_EQ(world.ItemAt(1, 1), a);
    world.host->state = ItemTestLevel::State::Playing;
    a->CheckAndChangeTypes();
    ASSERT_TRUE(world.ItemAt(1, 1) && world.ItemAt(3, 3));
    EXPECT_EQ(world.ItemAt(1, 1)->currentType, ItemsTypes::VERTICAL_STRIPED);
    EXPECT_EQ(world.ItemAt(3, 3)->currentType, ItemsTypes::PACKAGE);
    // The new pieces are protected for a while (0.5 to 0.8 s) against matches.
    Item* made = world.ItemAt(1, 1);
    EXPECT_TRUE(made->dontDestroyForThisCombine);
    world.engine.RunFor(0.9);
    EXPECT_FALSE(made->dontDestroyForThisCombine);
    EXPECT_EQ(world.host->score, 0);  // a kind change is no destruction
}

TEST_F(ItemDestroyTest, AFadeOutScoresAndCountsNothing) {
    Build();
    Item* item = world.ItemAt(2, 2);
    item->SmoothDestroy();
    world.engine.RunFor(0.4);
    EXPECT_EQ(world.ItemAt(2, 2), item);  // still fading
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    EXPECT_NE(world.ItemAt(2, 2), item);
    EXPECT_EQ(world.host->score, 0);
    EXPECT_EQ(target->counted, 0);
}

}  // namespace
}  // namespace Toffola::Tests

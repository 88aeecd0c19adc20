#include <vector>

#include <gtest/gtest.h>

#include "board/Item.h"
#include "matching/BonusItemPrediction.h"
#include "matching/CombineManager.h"
#include "matching/ItemCombineBehaviour.h"
#include "platform/core/LogCapture.h"
#include "platform/storage/Resources.h"
#include "tests/matching/support/MatchBoard.h"

namespace Toffola::Tests {
namespace {

using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;
using Scripts::System::Combiner::BonusItemPrediction;
using Scripts::System::Combiner::CombineManager;
using Scripts::System::Combiner::ItemCombineBehaviour;

std::vector<ItemCombineBehaviour> ShippedPatterns() {
    Platform::Resources::SetRoot(TOFFOLA_SOURCE_DIR "/Resources");
    return ItemCombineBehaviour::LoadAll();
}

class PredictionTest : public testing::Test {
  protected:
    // Swapping (2, 0) with the item below it makes the top row a line of four; no swap with a
    // right neighbour forms a bonus.
    MatchBoard board{{"0010", "2303"}};
    CombineManager manager{ShippedPatterns()};
    BonusItemPrediction prediction{manager};
    Item* tip = nullptr;
    Platform::Vector2 direction;

    void SetUp() override {
        manager.hooks.activeField = [this] { return board.field; };
        manager.hooks.setHint = [this](Item* item, Platform::Vector2 dir) {
            tip = item;
            direction = dir;
        };
    }
};

TEST_F(PredictionTest, FindsTheSwapThatFormsTheBonus) {
    Platform::LogCapture log;
    // Either striped kind stands for both.
    auto items = prediction.IsItemPredicted(ItemsTypes::VERTICAL_STRIPED);
    EXPECT_TRUE(log.Contains("prediction bonus.."));
    ASSERT_EQ(items.size(), 6u);
    Item* a = board.At(2, 0);
    Item* b = board.At(2, 1);
    EXPECT_EQ(items[4], a);
    EXPECT_EQ(items[5], b);
    // The group has the colour of the lower item, so that one is the hint, pointing up.
    EXPECT_EQ(tip, b);
    EXPECT_FLOAT_EQ(direction.x, 0.0f);
    EXPECT_FLOAT_EQ(direction.y, 1.0f);
    // The board is left as it was.
    EXPECT_EQ(a->color, 1);
    EXPECT_EQ(b->color, 0);
}

TEST_F(PredictionTest, NoSwapFormsAnotherKind) {
    EXPECT_TRUE(prediction.IsItemPredicted(ItemsTypes::PACKAGE).empty());
    EXPECT_TRUE(
        prediction.PridictCombines(*board.field, true, ItemsTypes::HORIZONTAL_STRIPED).empty());
    EXPECT_EQ(tip, nullptr);
}

TEST_F(PredictionTest, NoActiveFieldPredictsNothing) {
    manager.hooks.activeField = nullptr;
    EXPECT_TRUE(prediction.IsItemPredicted(ItemsTypes::HORIZONTAL_STRIPED).empty());
}

}  // namespace
}  // namespace Toffola::Tests

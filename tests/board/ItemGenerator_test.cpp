/*
 * Builds small boards through ItemWorld and checks what ends up on their squares: after the first
 * fill, after a refill, and after a direct GenItem request for one kind. The items are on the
 * field as soon as Build returns, so the level settings, the random seed and the pool entries are
 * set before it. The refill tests destroy an item in row 0, the top row, run the engine until the
 * square stops holding that pointer, and then look at the newcomer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/ItemLineScan.h"
#include "board/Square.h"
#include "board/SubTargetContainer.h"
#include "board/TargetContainer.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/draw/SpriteRenderer.h"
#include "tests/board/support/BoardFixtures.h"
#include "tests/board/support/ItemWorld.h"

namespace Toffola::Tests {
namespace {

using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;

// One string a row from the top down, one character a square: all 36 squares are open and should
// hold an item.
const std::vector<std::string> kOpen6x6{"......", "......", "......", "......", "......", "......"};

TEST(ItemGeneratorTest, ANewFieldIsFullWithoutALineAndHandsOver) {
    for (int seed : {1, 2, 3}) {
        ItemWorld world;
        world.level->colorLimit = 4;  // few colours: the first draw often makes lines
        // The first items are drawn during Build, so the seed goes in before it; a failure then
        // repeats with the seed that the message prints.
        Platform::Random::InitState(seed);
        ASSERT_TRUE(world.Build(ItemWorld::Layout(kOpen6x6)));
        EXPECT_TRUE(world.host->waitForPopup);
        // An empty square cannot be part of a line, so the field has to be proved full before an
        // empty scan result means anything.
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c)
                ASSERT_TRUE(world.ItemAt(c, r)) << c << "," << r;
        Scripts::Items::ItemLineScan scan;
        EXPECT_TRUE(scan.GetCombines(*world.field).empty()) << "seed " << seed;
    }
}

// On a field of two squares the second marmalade has one right place: the piece that turned
// first has gone back to the pool and must not be drawn again.
TEST(ItemGeneratorTest, MarmaladeLevelsStartWithTwoMarmalades) {
    // Which piece turns first, and whether a second draw would hit it again, depends on the seed;
    // a single lucky seed could hide a repeated pick.
    for (int seed = 1; seed <= 8; ++seed) {
        ItemWorld world;
        world.level->enableMarmalade = true;
        Platform::Random::InitState(seed);
        // The X squares take no item, so a count of 2 means both pieces of row 0 turned. Drawing
        // the first piece twice would leave the count at 1.
        ASSERT_TRUE(world.Build(ItemWorld::Layout({"..", "XX"})));
        const auto items = world.field->GetItems();
        EXPECT_EQ(
            std::count_if(items.begin(), items.end(),
                          [](const Item* it) { return it->currentType == ItemsTypes::MARMALADE; }),
            2)
            << "seed " << seed;
    }
}

// While the level collects ingredients, a refill draws one when the target still wants more
// than the field holds and the square is not on the bottom row. A limit of 2 makes the draw
// (0 ... limit / 3 - 1) always 0.
struct IngredientCase {
    const char* name;
    std::vector<std::string> cells;
    // Becomes the target's amount; at 0 no ingredient is due, even on a square that could take
    // one.
    int stillWanted;
    bool ingredient;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const IngredientCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemIngredientChoiceTest : public ::testing::TestWithParam<IngredientCase> {};

TEST_P(ItemIngredientChoiceTest, ARefillMayBringAnIngredient) {
    const IngredientCase& c = GetParam();
    ItemWorld world;
    world.level->limit = 2;
    world.level->target = Scripts::Level::TargetContainer{};
    world.level->target->name = "Ingredients";
    world.level->target->templates = {"Items/Ingredient_0"};
    world.level->subTargetsContainers.push_back(
        std::make_shared<Scripts::Level::SubTargetContainer>("Items/Ingredient_0", 2,
                                                             "ingredient_0"));
    auto target = std::make_shared<RecordingTarget>();
    target->amount = c.stillWanted;
    world.level->targetObject = target;
    ASSERT_TRUE(world.Build(ItemWorld::Layout(c.cells)));
    // Switched on after Build, so collecting begins with the refill under test and not with the
    // first fill.
    world.host->collectIngredients = true;
    Item* old = world.ItemAt(1, 0);
    old->DestroyItem();
    // An emptied square also ends this wait, since null differs from the old pointer; the
    // assertion on the new item tells a refill from a gap.
    ASSERT_TRUE(world.engine.RunUntil([&] { return world.ItemAt(1, 0) != old; }, 1.0));
    Item* made = world.ItemAt(1, 0);
    ASSERT_TRUE(made);
    // Comparing two truth values lets one line check both the cases that expect an ingredient and
    // those that must not get one.
    EXPECT_EQ(made->currentType == ItemsTypes::INGREDIENT, c.ingredient) << c.name;
    world.host->collectIngredients = false;
}

// Each later case changes one condition of "wanted": "none_wanted" lowers the amount from 2 to 0,
// and "bottom_row" has a single row, so square (1, 0) is top and bottom at once.
INSTANTIATE_TEST_SUITE_P(Ingredients, ItemIngredientChoiceTest,
                         ::testing::Values(IngredientCase{"wanted", {"...", "...", "..."}, 2, true},
                                           IngredientCase{
                                               "none_wanted", {"...", "...", "..."}, 0, false},
                                           IngredientCase{"bottom_row", {"..."}, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItemGeneratorTest, AKindThePoolDoesNotKnowIsLoggedAndMakesNothing) {
    ItemWorld world;
    // Only the entry matching both the pool name and the object name goes; the other kinds stay,
    // so the field still fills normally.
    std::erase_if(world.pool->itemsToPool, [](const auto& entry) {
        return entry.poolName == "Bonus" && entry.objectToPool == "TimeBomb";
    });
    ASSERT_TRUE(world.Build(ItemWorld::Layout(kOpen6x6)));
    Item* before = world.ItemAt(2, 2);
    Platform::LogCapture log;
    // The square already holds an item, so the failed request must return null without displacing
    // it.
    EXPECT_EQ(world.At(2, 2)->GenItem(false, ItemsTypes::TimeBomb, -1), nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "there is no TimeBomb in pool "));
    EXPECT_EQ(world.ItemAt(2, 2), before);
    // A kind change to it leaves the item as it was.
    before->SetType(ItemsTypes::TimeBomb);
    EXPECT_EQ(world.ItemAt(2, 2), before);
    EXPECT_EQ(before->NextType(), ItemsTypes::NONE);
}

TEST(ItemGeneratorTest, AnEnteringItemStartsOneSquareUpstreamAndIsMaskedUntilItLands) {
    ItemWorld world;
    world.WatchInvariants();
    ASSERT_TRUE(world.Build(ItemWorld::Layout(kOpen6x6)));
    Item* old = world.ItemAt(3, 0);
    old->DestroyItem();
    ASSERT_TRUE(world.engine.RunUntil([&] { return world.ItemAt(3, 0) != old; }, 1.0));
    Item* entering = world.ItemAt(3, 0);
    ASSERT_TRUE(entering);
    const float squareY = world.At(3, 0)->transform()->position().y;
    const float y = entering->transform()->position().y;
    EXPECT_GT(y, squareY + 1.0f);  // one square height (1.2) above, less its first step
    // The small margin covers float rounding at the start height; an item entering two squares up,
    // at 2.4, would fail here.
    EXPECT_LE(y, squareY + 1.2f + 1e-3f);
    EXPECT_TRUE(entering->JustCreatedItem());
    ASSERT_TRUE(entering->GetSprite());
    // The mask layer goes with the just-created state: both hold during the entry, and both must
    // be gone once the board has settled.
    EXPECT_EQ(entering->GetSprite()->sortingLayerName(), "Item mask");
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    EXPECT_FALSE(entering->JustCreatedItem());
    EXPECT_EQ(entering->GetSprite()->sortingLayerName(), "Item");
    // The streamed part runs only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(world.invariants.violations.empty()) << world.invariants.violations.front();
}

}  // namespace
}  // namespace Toffola::Tests

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/Item.h"
#include "board/ItemLineScan.h"
#include "board/ItemTemplates.h"
#include "board/Square.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "tests/board/support/ItemWorld.h"

namespace Toffola::Tests {
namespace {

using Scripts::Items::Item;
using Scripts::Items::ItemMatch;
using Scripts::Items::ItemsTypes;

// Four colours, each row shifted by two: no line anywhere, and none after any one swap (a
// two-colour checkerboard gets a line from every sideways move).
const std::vector<std::string> kChecker{"01230", "23012", "01230", "23012", "01230"};
// Row 2 reads 2 1 0 1 1: moving the 0 left makes a line of three 1s.
const std::vector<std::string> kLineAfterLeftSwap{"23232", "32323", "21011", "32323", "23232"};
const std::vector<std::string> kOpen{".....", ".....", ".....", ".....", "....."};

class ItemSwapTest : public ::testing::Test {
  protected:
    void Build(const std::vector<std::string>& colours,
               const std::vector<std::string>& cells = kOpen) {
        world.WatchInvariants();
        ASSERT_TRUE(world.Build(ItemWorld::Layout(cells), colours));
    }
    void TearDown() override {
        EXPECT_TRUE(world.invariants.violations.empty()) << world.invariants.violations.front();
    }
    // Both items are back where they were, nothing is spent and the drag is free again.
    void ExpectNothingSpent(Item* a, int ac, int ar, Item* b, int bc, int br) {
        EXPECT_EQ(world.ItemAt(ac, ar), a);
        EXPECT_EQ(world.ItemAt(bc, br), b);
        EXPECT_EQ(world.level->limit, 20);
        EXPECT_EQ(world.host->moveID, 0);
        EXPECT_FALSE(world.host->dragBlocked);
    }

    ItemWorld world;
};

struct DragCase {
    const char* name;
    float dx, dy;
    bool swapped;
    bool dragStillOn;  // while the pointer is held
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemDragTest : public ItemSwapTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ItemDragTest, ShortAndDiagonalDragsDoNothing) {
    const DragCase& c = GetParam();
    Build(kLineAfterLeftSwap);
    Item* dragged = world.ItemAt(2, 2);
    Item* left = world.ItemAt(1, 2);
    world.PressOn(2, 2);
    auto at = world.At(2, 2)->transform()->position();
    world.MovePointer({at.x + c.dx, at.y + c.dy, 0.0f});
    world.RunFrames(1);
    EXPECT_EQ(dragged->dragThis, c.dragStillOn) << c.name;
    world.Release();
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    if (c.swapped) {
        EXPECT_EQ(world.ItemAt(1, 2), dragged);
        EXPECT_EQ(world.level->limit, 19);
        EXPECT_EQ(world.host->moveID, 1);
        EXPECT_EQ(world.host->score, 30);  // the line of three
        EXPECT_EQ(world.host->lastDraggedItem.Get(), dragged);
    } else {
        ExpectNothingSpent(dragged, 2, 2, left, 1, 2);
        EXPECT_FALSE(world.host->Played("wrongMatch"));
    }
}

INSTANTIATE_TEST_SUITE_P(ItemDrag, ItemDragTest,
                         ::testing::Values(DragCase{"tenth", -0.1f, 0.0f, false, true},
                                           DragCase{"just_over", -0.11f, 0.0f, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pointer positions pass through the camera's float transform, so an exactly diagonal drag is
// given to the item directly.
TEST_F(ItemSwapTest, ExactlyDiagonalDragDecidesNothingAndIsResetAtOnce) {
    Build(kLineAfterLeftSwap);
    Item* dragged = world.ItemAt(2, 2);
    dragged->SetDragThis(true);
    dragged->SwitchDirection({0.2f, -0.2f, 0.0f});
    EXPECT_FALSE(dragged->dragThis);
    EXPECT_FALSE(world.host->dragBlocked);
    EXPECT_EQ(dragged->switchDirection, Platform::Vector3::zero());
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    ExpectNothingSpent(dragged, 2, 2, world.ItemAt(1, 2), 1, 2);
}

TEST_F(ItemSwapTest, SwapWithoutALineReturnsBothAndSpendsNothing) {
    Build(kChecker);
    Item* a = world.ItemAt(0, 0);
    Item* b = world.ItemAt(1, 0);
    const auto aPos = a->transform()->position();
    world.Drag(0, 0, 0.5f, 0.0f);
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    ExpectNothingSpent(a, 0, 0, b, 1, 0);
    EXPECT_TRUE(world.host->Played("wrongMatch"));
    EXPECT_EQ(a->transform()->position().x, aPos.x);
    EXPECT_EQ(world.host->score, 0);
}

TEST_F(ItemSwapTest, FreeMoveAcceptsASwapWithoutALineAndIsSpent) {
    Build(kChecker);
    world.host->freeMove = true;
    Item* a = world.ItemAt(0, 0);
    world.Drag(0, 0, 0.5f, 0.0f);
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    EXPECT_EQ(world.ItemAt(1, 0), a);
    EXPECT_FALSE(world.host->freeMove);
    EXPECT_EQ(world.level->limit, 20);
    EXPECT_FALSE(world.host->Played("wrongMatch"));
}

TEST_F(ItemSwapTest, LastMoveTakesTheLimitToZero) {
    world.level->limit = 1;
    Build(kLineAfterLeftSwap);
    world.Drag(2, 2, -0.5f, 0.0f);
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    EXPECT_EQ(world.level->limit, 0);
}

TEST_F(ItemSwapTest, SwapTowardsABorderOrAHoleIsResetAtOnce) {
    Build(kChecker, {"X....", ".....", ".....", ".....", "....."});
    Item* a = world.ItemAt(1, 0);
    world.Drag(1, 0, -0.5f, 0.0f);  // left, into the hole
    world.Drag(1, 0, 0.0f, 0.5f);   // up, over the border
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    EXPECT_EQ(world.ItemAt(1, 0), a);
    EXPECT_EQ(world.level->limit, 20);
    EXPECT_FALSE(world.host->Played("wrongMatch"));
    EXPECT_FALSE(world.host->dragBlocked);
}

TEST_F(ItemSwapTest, TheDirectionHintNudgesThePictureAlongTheFallAndBack) {
    Build(kChecker);
    Item* item = world.ItemAt(2, 2);
    Platform::Transform* node = item->itemAnimTransform.Get();
    ASSERT_TRUE(node);
    const auto start = node->localPosition();
    int calls = 0;
    float lowest = start.y;
    item->StartCoroutine(item->DirectionAnimation([&] { ++calls; }));
    for (int f = 0; f < 40; ++f) {
        world.RunFrames(1);
        lowest = std::min(lowest, node->localPosition().y);
    }
    EXPECT_NEAR(lowest, start.y - 0.1f, 0.01f);  // the column falls down
    EXPECT_EQ(node->localPosition().y, start.y);
    EXPECT_GT(calls, 1);
    // A swap beginning ends the hint at once, the picture back in place.
    item->StartCoroutine(item->DirectionAnimation({}));
    world.RunFrames(10);
    world.host->SetDragBlocked(true);
    world.RunFrames(1);
    EXPECT_EQ(node->localPosition().y, start.y);
    world.host->SetDragBlocked(false);
}

TEST_F(ItemSwapTest, SwapTowardsAnEmptySquareIsResetAtOnce) {
    Build(kChecker);
    // Falling held, the emptied square stays empty.
    auto* blocker = Platform::GameObject::Create("blocker");
    world.host->stopFall.emplace_back(blocker);
    Item* gone = world.ItemAt(2, 2);
    gone->DestroyItem();
    world.engine.RunUntil([&] { return !world.ItemAt(2, 2); }, 1.0);
    ASSERT_EQ(world.ItemAt(2, 2), nullptr);
    Item* a = world.ItemAt(1, 2);
    world.PressOn(1, 2);
    EXPECT_TRUE(a->dragThis);
    auto at = world.At(1, 2)->transform()->position();
    world.MovePointer({at.x + 0.5f, at.y, 0.0f});  // right, into the empty square
    world.RunFrames(1);
    EXPECT_FALSE(a->dragThis);  // reset at once
    world.Release();
    EXPECT_EQ(world.ItemAt(1, 2), a);
    EXPECT_EQ(world.level->limit, 20);
    EXPECT_EQ(world.host->moveID, 0);
    EXPECT_FALSE(world.host->Played("wrongMatch"));
    EXPECT_FALSE(world.host->dragBlocked);
    blocker->SetActive(false);
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
}

TEST_F(ItemSwapTest, SwapIntoAWireIsRefusedBeforeAnyAnimation) {
    Build(kChecker, {".....", ".W...", ".....", ".....", "....."});
    Item* a = world.ItemAt(0, 1);
    Item* wired = world.ItemAt(1, 1);
    ASSERT_TRUE(wired);
    world.Drag(0, 1, -0.5f, 0.0f);
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    ExpectNothingSpent(a, 0, 1, wired, 1, 1);
    EXPECT_FALSE(world.host->Played("wrongMatch"));
}

// The kinds of a swapped pair and whether the swap is accepted.
struct PairCase {
    const char* name;
    std::string dragged;  // pool entry, "" for the plain item already there
    std::string partner;
    bool partnerCombinableWithBonus;
    bool freeMove;
    bool withLine;  // the board of kLineAfterLeftSwap, else the checkerboard
    bool accepted;
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

// In a multicolour swap only the multicolour moves; its effect (the matching code's) then takes
// the partner's colour off the board. This stand-in removes both, which is all the board needs.
class MulticolorStandIn : public Item {
  public:
    void Check(Item* item1, Item* item2) override {
        if (Item* partner = item1 == this ? item2 : item1) partner->DestroyItem(false, true, this);
        DestroyItem(false, true, this);
    }
};

class ItemPairTest : public ItemSwapTest, public ::testing::WithParamInterface<PairCase> {
  protected:
    ItemPairTest() {
        Scripts::Items::ItemTemplates::SetKind(ItemsTypes::MULTICOLOR, [](auto& go) -> Item* {
            return go.template AddComponent<MulticolorStandIn>();
        });
    }
    ~ItemPairTest() override { Scripts::Items::ItemTemplates::SetKind(ItemsTypes::MULTICOLOR, {}); }
};

TEST_P(ItemPairTest, KindsDecideTheSwap) {
    const PairCase& c = GetParam();
    Build(c.withLine ? kLineAfterLeftSwap : kChecker);
    world.host->freeMove = c.freeMove;
    // The dragged item is (2, 2), its partner the left neighbour (1, 2).
    Item* a = c.dragged.empty() ? world.ItemAt(2, 2) : world.Place(c.dragged, 2, 2, 0);
    Item* b = c.partner.empty() ? world.ItemAt(1, 2) : world.Place(c.partner, 1, 2, 1);
    ASSERT_TRUE(a && b);
    b->CombinableWithBonus = c.partnerCombinableWithBonus;
    world.RunFrames(2);
    world.Drag(2, 2, -0.5f, 0.0f);
    // Two bonus items hold falling until their own effect removes them, which is not theirs
    // to give here: the decision is looked at once the swap has run.
    world.engine.RunFor(1.0);
    EXPECT_EQ(world.host->Played("wrongMatch"), !c.accepted) << c.name;
    EXPECT_EQ(world.host->moveID, c.accepted && !c.freeMove ? 1 : 0) << c.name;
    if (!c.accepted) ExpectNothingSpent(a, 2, 2, b, 1, 2);
}

INSTANTIATE_TEST_SUITE_P(
    ItemPair, ItemPairTest,
    ::testing::Values(
        PairCase{"multicolor_ingredient", "MULTICOLOR", "Ingredient_0", true, false, false, false},
        PairCase{"multicolor_spiral", "MULTICOLOR", "SPIRAL", true, false, false, false},
        PairCase{"ingredient_multicolor", "Ingredient_0", "MULTICOLOR", true, false, false, false},
        PairCase{"multicolor_plain", "MULTICOLOR", "", true, false, false, true},
        PairCase{"striped_not_with_bonus_no_line", "", "VERTICAL_STRIPED", false, true, false,
                 false},
        PairCase{"striped_with_bonus_no_line", "", "VERTICAL_STRIPED", true, true, false, true},
        PairCase{"striped_not_with_bonus_line", "", "VERTICAL_STRIPED", false, false, true, true},
        PairCase{"two_packages", "PACKAGE", "PACKAGE", true, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A pair effect as the matching code's: the dragged bonus takes itself and its partner along.
class PairEffectStandIn : public Item {
  public:
    void Check(Item* item1, Item* item2) override {
        for (Item* it : {item1, item2})
            if (it) it->DestroyItem(false, true, this);
    }
};

class ItemPairEffectTest : public ItemSwapTest {
  protected:
    ItemPairEffectTest() {
        Scripts::Items::ItemTemplates::SetKind(ItemsTypes::VERTICAL_STRIPED, [](auto& go) -> Item* {
            return go.template AddComponent<PairEffectStandIn>();
        });
    }
    ~ItemPairEffectTest() override {
        Scripts::Items::ItemTemplates::SetKind(ItemsTypes::VERTICAL_STRIPED, {});
    }
    // Two striped items side by side on the checkerboard: (2, 2) is dragged onto (1, 2).
    void BuildPair() {
        Build(kChecker);
        dragged = world.Place("VERTICAL_STRIPED", 2, 2, 0);
        partner = world.Place("VERTICAL_STRIPED", 1, 2, 1);
        ASSERT_TRUE(dragged && partner);
        world.RunFrames(2);
    }
    static bool HoldsBlocker(Item* item) {
        auto* go = item->gameObject();
        for (int i = 0; i < go->childCount(); ++i)
            if (go->GetChild(i)->name == "PairBlocker") return true;
        return false;
    }

    Platform::Ref<Item> dragged, partner;
};

TEST_F(ItemPairEffectTest, ABonusJustMadeIsSpentByTheSwapAndFallingGoesOn) {
    BuildPair();
    // Fresh from a kind change it is still shielded from the combine that made it; the shield
    // must not keep it through its own pair effect, holding falling with the pair's blocker.
    dragged->dontDestroyForThisCombine = true;
    world.Drag(2, 2, -0.5f, 0.0f);
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    EXPECT_FALSE(dragged->gameObject()->activeInHierarchy());
    EXPECT_FALSE(partner->gameObject()->activeInHierarchy());
    EXPECT_EQ(world.host->moveID, 1);
}

TEST_F(ItemPairEffectTest, AnItemTakenOffTheBoardMidSwapSetsNothingOffAndLeavesNoBlocker) {
    BuildPair();
    world.Drag(2, 2, -0.5f, 0.0f);
    // Mid-animation something else (a landing item's match check) takes the dragged item.
    dragged->DestroyItem(false, true);
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    ASSERT_FALSE(dragged->gameObject()->activeInHierarchy());
    // A blocker on the pooled object would wake with its next use and hold falling for good.
    EXPECT_FALSE(HoldsBlocker(dragged.Get()));
    // The survivor rests on the square the swap gave it, where it can fall from.
    ASSERT_TRUE(partner->gameObject()->activeInHierarchy());
    EXPECT_EQ(world.ItemAt(2, 2), partner.Get());
    const auto at = world.At(2, 2)->transform()->position();
    const auto is = partner->transform()->position();
    EXPECT_NEAR(is.x, at.x, 1e-3f);
    EXPECT_NEAR(is.y, at.y, 1e-3f);
    EXPECT_GT(world.host->findMatchesCalls, 0);
}

TEST_F(ItemSwapTest, AMulticoloursPartnerThatStaysRestsOnItsNewSquare) {
    // Only the multicolour moves in its swap; a partner its effect leaves alone (here it has
    // none: a time bomb) must still come to rest on the square the swap gave it, or it never
    // falls and the squares below it are never filled.
    Build(kChecker);
    ASSERT_TRUE(world.Place("MULTICOLOR", 2, 2, 0));
    Platform::Ref<Item> bomb = world.Place("TimeBomb", 1, 2, 1);
    ASSERT_TRUE(bomb);
    world.RunFrames(2);
    world.Drag(2, 2, -0.5f, 0.0f);
    world.engine.RunFor(1.0);
    ASSERT_TRUE(bomb && bomb->gameObject()->activeInHierarchy());
    EXPECT_EQ(world.ItemAt(2, 2), bomb.Get());
    const auto at = world.At(2, 2)->transform()->position();
    EXPECT_NEAR(bomb->transform()->position().x, at.x, 1e-3f);
    EXPECT_NEAR(bomb->transform()->position().y, at.y, 1e-3f);
}

TEST_F(ItemSwapTest, APairWithNoEffectStillEndsInACascade) {
    // Two packages here have no pair effect (a time bomb never has one): the spent move must
    // still reach the cascade that ends the turn and frees the drag.
    Build(kChecker);
    ASSERT_TRUE(world.Place("PACKAGE", 2, 2, 0) && world.Place("PACKAGE", 1, 2, 1));
    world.RunFrames(2);
    const int before = world.host->findMatchesCalls;
    world.Drag(2, 2, -0.5f, 0.0f);
    world.engine.RunFor(1.0);
    EXPECT_EQ(world.host->moveID, 1);
    EXPECT_GT(world.host->findMatchesCalls, before);
}

// The line scan, forming a striped bonus from lines of four or more.
class StripedFromFour : public Scripts::Items::ItemLineScan {
  public:
    std::vector<ItemMatch> GetMatchesAround(Item& item) override {
        auto groups = ItemLineScan::GetMatchesAround(item);
        for (auto& g : groups)
            if (g.items.size() >= 4) g.nextType = ItemsTypes::VERTICAL_STRIPED;
        return groups;
    }
};

struct BonusCase {
    const char* name;
    int col, row;
    float dy;  // drag direction: the dragged item moves up (+) or down (-)
    std::vector<std::string> colours;
};

void PrintTo(const BonusCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemBonusTest : public ItemSwapTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(ItemBonusTest, BonusOfALineOfFourGoesToTheItemOfItsColour) {
    const BonusCase& c = GetParam();
    StripedFromFour finder;
    world.host->matchFinder = &finder;
    Build(c.colours);
    world.Drag(c.col, c.row, 0.0f, c.dy);
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    // Either way the line's bonus appears where the line's colour ended up: (2, 2).
    Item* bonus = world.ItemAt(2, 2);
    ASSERT_TRUE(bonus);
    EXPECT_EQ(bonus->currentType, ItemsTypes::VERTICAL_STRIPED) << c.name;
    EXPECT_EQ(bonus->color, 1);
    EXPECT_EQ(world.host->score, 40);
    world.host->matchFinder = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    ItemBonus, ItemBonusTest,
    ::testing::Values(
        // The partner above brings the colour of the line: it gets the bonus.
        BonusCase{"partner", 2, 2, 0.5f, {"23232", "32123", "11013", "32323", "23232"}},
        // The dragged item brings it down into the line.
        BonusCase{"dragged", 2, 1, -0.5f, {"23232", "32123", "11013", "32323", "23232"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemSwapTest, BoardStaysWholeOverManySwaps) {
    world.level->limit = 1000;
    Build({}, {"......", "......", "......", "......", "......", "......"});
    Platform::Random::InitState(99);
    for (int i = 0; i < 40; ++i) {
        const int col = Platform::Random::Range(0, 6), row = Platform::Random::Range(0, 6);
        const float d = Platform::Random::Range(0, 2) == 0 ? 0.5f : -0.5f;
        const bool horizontal = Platform::Random::Range(0, 2) == 0;
        world.Drag(col, row, horizontal ? d : 0.0f, horizontal ? 0.0f : d);
        ASSERT_TRUE(world.RunUntilSettled()) << "swap " << i;
    }
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_TRUE(world.ItemAt(c, r)) << c << "," << r;
    EXPECT_GT(world.host->moveID, 0);
}

}  // namespace
}  // namespace Toffola::Tests

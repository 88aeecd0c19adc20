#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "board/Item.h"
#include "board/ItemsTypes.h"
#include "matching/AI.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "tests/matching/support/MatchBoard.h"

namespace Toffola::Tests {
namespace {

using Scripts::Core::AI;
using Scripts::Core::CombineType;
using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;
using Cells = std::vector<std::pair<int, int>>;

// Boards are drawn on a background of colours 1-5 in which no swap makes a line; colour 0 (and
// the marked 5s of the tutorial board) add the moves under test.
const std::vector<std::string> kNoMove{"12345", "34512", "51234", "23451", "45123", "12345"};

// A scanner on a test board, with the controller it sees set by the test.
class HintTest : public testing::Test {
  protected:
    std::unique_ptr<MatchBoard> board;
    AI* ai = nullptr;
    bool playing = true;
    bool tutorial = false;
    bool blocked = false;
    int moveID = 0;
    int noMatches = 0;

    void Make(std::vector<std::string> rows, std::vector<std::string> directions = {}) {
        board = std::make_unique<MatchBoard>(std::move(rows), std::move(directions));
        ai = Platform::GameObject::Create("AI")->AddComponent<AI>();
        auto& h = ai->hooks;
        h.controllerExists = [] { return true; };
        h.playing = [this] { return playing; };
        h.tutorial = [this] { return tutorial; };
        h.dragBlocked = [this] { return blocked; };
        h.moveID = [this] { return moveID; };
        h.activeField = [this] { return board->field; };
        h.noMatches = [this] { ++noMatches; };
        // Every item gets an animator, so that a fired "tip" trigger can be read back.
        for (Item* item : board->field->GetItems())
            item->anim = item->gameObject()->AddComponent<Platform::Animator>();
    }

    Cells Hint() const {
        std::vector<Item*> items;
        for (const auto& ref : *ai->currentPreCombine)
            items.push_back(ref.Get());
        return MatchBoard::Cells(items);
    }
    std::pair<int, int> Tip() const { return MatchBoard::Cells({ai->tipItem.Get()}).front(); }
    bool Tipped(int col, int row) const { return board->At(col, row)->anim->GetBool("tip"); }
    void ClearTips() const {
        for (Item* item : board->field->GetItems())
            item->anim->ResetTrigger("tip");
    }
    void StartSearch() { ai->StartCoroutine(ai->CheckPossibleCombines()); }
};

struct SingleMove {
    const char* name;
    std::vector<std::string> rows;
    std::pair<int, int> tip;
    Platform::Vector3 direction;
    Cells items;
    CombineType type;
};

void PrintTo(const SingleMove& c, std::ostream* os) {
    *os << c.name;
}

class SingleMoveTest : public HintTest, public testing::WithParamInterface<SingleMove> {};

TEST_P(SingleMoveTest, FindsTheOnlyMoveWithItsTipAndDirection) {
    const SingleMove& m = GetParam();
    Make(m.rows);
    ASSERT_TRUE(ai->FindMove());
    EXPECT_EQ(Hint(), m.items);
    EXPECT_EQ(Tip(), m.tip);
    EXPECT_FLOAT_EQ(ai->vDirection.x, m.direction.x);
    EXPECT_FLOAT_EQ(ai->vDirection.y, m.direction.y);
    EXPECT_EQ(ai->currentCombineType, m.type);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SingleMoveTest,
    testing::Values(
        // (2, 5) moves up into (2, 4) and completes (0, 4), (1, 4): pattern 1.
        SingleMove{"RowEndingAtTheSquare",
                   {"12345", "34512", "51234", "23451", "00123", "12045"},
                   {2, 5},
                   Platform::Vector3::up(),
                   {{2, 5}, {1, 4}, {0, 4}},
                   CombineType::LShape},
        // The mover comes up from the last row and completes a column: pattern 12.
        SingleMove{"ColumnFromTheLastRow",
                   {"12345", "34512", "51204", "23401", "45123", "12305"},
                   {3, 5},
                   Platform::Vector3::up(),
                   {{3, 5}, {3, 3}, {3, 2}},
                   CombineType::LShape},
        // The mover from the left begins a row at the square: pattern 9.
        SingleMove{"RowBeginningAtTheSquare",
                   {"12345", "30500", "51234", "23451", "45123", "12345"},
                   {1, 1},
                   Platform::Vector3::right(),
                   {{1, 1}, {3, 1}, {4, 1}},
                   CombineType::LShape},
        // The items above and below (2, 2) wait for the one on its left.
        SingleMove{"CrossIntoAColumn",
                   {"12345", "34012", "50234", "23051", "45123", "12345"},
                   {1, 2},
                   Platform::Vector3::right(),
                   {{2, 3}, {2, 1}, {1, 2}},
                   CombineType::VShape},
        // The items left and right of (2, 3) wait for the one below it.
        SingleMove{"CrossIntoARow",
                   {"12345", "34512", "51234", "20401", "45023", "12345"},
                   {2, 4},
                   Platform::Vector3::up(),
                   {{2, 4}, {1, 3}, {3, 3}},
                   CombineType::VShape},
        // All four neighbours of (1, 1) alike: the board's only moves bring one of them in;
        // the one from the left is hinted.
        SingleMove{"CrossOfFourLikeNeighbours",
                   {"1023", "0504", "2013", "4341"},
                   {0, 1},
                   Platform::Vector3::right(),
                   {{1, 2}, {1, 0}, {0, 1}},
                   CombineType::VShape}),
    [](const auto& info) { return std::string(info.param.name); });

struct BorderCase {
    const char* name;
    std::vector<std::string> directions;
};

void PrintTo(const BorderCase& c, std::ostream* os) {
    *os << c.name;
}

class BorderTest : public HintTest, public testing::WithParamInterface<BorderCase> {};

// The pattern-1 board of the table above with a border on the way: no hint.
TEST_P(BorderTest, NoHintAcrossABorder) {
    Make({"12345", "34512", "51234", "23451", "00123", "12045"}, GetParam().directions);
    EXPECT_FALSE(ai->FindMove());
    EXPECT_TRUE(ai->currentPreCombine->empty());
}

INSTANTIATE_TEST_SUITE_P(
    Borders, BorderTest,
    testing::Values(
        BorderCase{"BetweenMoverAndSquare", {"vvvvv", "vvvvv", "vvvvv", "vvvvv", "vvvvv", "vv^vv"}},
        BorderCase{"BetweenThePartners", {"vvvvv", "vvvvv", "vvvvv", "vvvvv", "<>vvv", "vvvvv"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HintTest, BonusPairIsHintedAndBothAnimate) {
    Make(kNoMove);
    board->At(1, 1)->SetCurrentType(ItemsTypes::HORIZONTAL_STRIPED);
    board->At(2, 1)->SetCurrentType(ItemsTypes::PACKAGE);
    ASSERT_TRUE(ai->FindMove());
    EXPECT_EQ(Hint(), (Cells{{1, 1}, {2, 1}}));
    EXPECT_EQ(Tip(), (std::pair{1, 1}));
    EXPECT_FLOAT_EQ(ai->vDirection.x, 1.0f);
    EXPECT_FLOAT_EQ(ai->vDirection.y, 0.0f);

    StartSearch();
    board->engine.RunFor(2.1);
    EXPECT_TRUE(Tipped(1, 1));
    EXPECT_TRUE(Tipped(2, 1));
    EXPECT_FALSE(Tipped(3, 1));
    EXPECT_EQ(noMatches, 0);
}

TEST_F(HintTest, BonusPairNeedsTheSquareItemToCombineWithBonuses) {
    Make(kNoMove);
    board->At(1, 1)->SetCurrentType(ItemsTypes::HORIZONTAL_STRIPED);
    board->At(1, 1)->CombinableWithBonus = false;
    board->At(2, 1)->SetCurrentType(ItemsTypes::PACKAGE);
    board->At(2, 1)->SetCombinable(false);
    EXPECT_FALSE(ai->FindMove());
}

TEST_F(HintTest, LastResortShowsTheMulticolourAndItsFirstNeighbour) {
    Make({"12345", "34512", "51M34", "23451", "45123", "12345"});
    board->At(2, 2)->AssignColor(99);  // colourless
    ASSERT_TRUE(ai->FindMove());
    // Below comes first among the neighbours; tipItem is left as it was.
    EXPECT_EQ(Hint(), (Cells{{2, 3}, {2, 2}}));
    EXPECT_FALSE(ai->tipItem);

    // The idle cycle keeps showing it and never reshuffles.
    StartSearch();
    board->engine.RunFor(2.1);
    EXPECT_TRUE(Tipped(2, 2));
    EXPECT_TRUE(Tipped(2, 3));
    ClearTips();
    board->engine.RunFor(2.0);
    EXPECT_TRUE(Tipped(2, 2));
    EXPECT_EQ(noMatches, 0);

    // One pass about every two seconds: showing this hint does not start a second chain.
    int passes = 0;
    ai->hooks.activeField = [this, &passes] {
        ++passes;
        return board->field;
    };
    board->engine.RunFor(20.0);
    EXPECT_LE(passes, 11);
}

struct NoMoveCase {
    const char* name;
    bool blocked;
    bool tutorial;
    int calls;
};

void PrintTo(const NoMoveCase& c, std::ostream* os) {
    *os << c.name;
}

class NoMoveTest : public HintTest, public testing::WithParamInterface<NoMoveCase> {};

// One pass (1 s, then the search) on a board where nothing moves: only play is reshuffled.
TEST_P(NoMoveTest, ReshuffleOnlyWhenDragIsFree) {
    Make(kNoMove);
    blocked = GetParam().blocked;
    tutorial = GetParam().tutorial;
    playing = !tutorial;
    StartSearch();
    board->engine.RunFor(1.1);
    EXPECT_EQ(noMatches, GetParam().calls);
    EXPECT_FALSE(ai->gotTip);
}

INSTANTIATE_TEST_SUITE_P(NoMove, NoMoveTest,
                         testing::Values(NoMoveCase{"DragFree", false, false, 1},
                                         NoMoveCase{"DragBlocked", true, false, 0},
                                         // No authored move yet: play must stay reachable.
                                         NoMoveCase{"InTutorial", false, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HintTest, TutorialHintsUseAuthoredItemsOnly) {
    // A colour-0 move of plain items and a colour-5 move of authored items at (4, 2..5).
    Make({"12345", "34512", "51235", "23455", "00123", "12045"});
    for (auto [c, r] : Cells{{4, 2}, {4, 3}, {4, 5}})
        board->At(c, r)->tutorialItem = true;

    playing = false;
    tutorial = true;
    ASSERT_TRUE(ai->FindMove());
    EXPECT_EQ(Hint(), (Cells{{4, 5}, {4, 3}, {4, 2}}));
    EXPECT_EQ(Tip(), (std::pair{4, 5}));

    playing = true;
    tutorial = false;
    ASSERT_TRUE(ai->FindMove());
    EXPECT_EQ(Tip(), (std::pair{2, 5}));
}

TEST_F(HintTest, IdleCycleShowsTheHintEveryTwoSeconds) {
    Make({"12345", "34512", "51234", "23451", "00123", "12045"});
    StartSearch();
    board->engine.RunFor(1.5);
    EXPECT_TRUE(ai->gotTip);
    EXPECT_FALSE(Tipped(2, 5));
    board->engine.RunFor(0.6);
    for (auto [c, r] : Cells{{2, 5}, {1, 4}, {0, 4}})
        EXPECT_TRUE(Tipped(c, r));
    EXPECT_FALSE(Tipped(2, 4));
    ClearTips();
    board->engine.RunFor(2.0);
    EXPECT_TRUE(Tipped(2, 5));
}

TEST_F(HintTest, ChangeTipAIShowsOtherColoursUntilAHintIsShown) {
    // Moves of colour 0 and of colour 1.
    Make({"12345", "34511", "51134", "23451", "00123", "12045"});
    Platform::Random::InitState(7);
    std::set<int> colours;
    for (int pass = 0; pass < 40; ++pass) {
        ai->changeTipAI = true;
        if (ai->FindMove() && ai->tipItem) colours.insert(ai->tipItem->color);
    }
    EXPECT_EQ(colours, (std::set<int>{0, 1}));
    ai->showTip(*ai->currentPreCombine);
    EXPECT_FALSE(ai->changeTipAI);
    EXPECT_TRUE(ai->FindMove());
    EXPECT_EQ(ai->tipItem->color, 0);
}

TEST_F(HintTest, SeveralSearchesStillShowOneHint) {
    Make({"12345", "34512", "51234", "23451", "00123", "12045"});
    // The controller and the turn end may both start a pass.
    StartSearch();
    StartSearch();
    board->engine.RunFor(2.1);
    EXPECT_TRUE(Tipped(2, 5));
    EXPECT_LE(ai->corCount, 1);
    ClearTips();
    board->engine.RunFor(2.0);
    EXPECT_TRUE(Tipped(2, 5));
}

TEST_F(HintTest, AnItemGoneBeforeTheAnimationCancelsTheHint) {
    Make({"12345", "34512", "51234", "23451", "00123", "12045"});
    StartSearch();
    board->engine.RunFor(1.5);
    Platform::Object::Destroy(board->At(0, 4)->gameObject());
    board->engine.RunFor(1.0);
    EXPECT_FALSE(Tipped(2, 5));
    EXPECT_FALSE(Tipped(1, 4));
    EXPECT_EQ(ai->corCount, 0);
}

TEST_F(HintTest, AMoveMadeWhileWaitingCancelsTheHint) {
    Make({"12345", "34512", "51234", "23451", "00123", "12045"});
    StartSearch();
    board->engine.RunFor(1.5);
    // The cascade of a move: drag blocked, tips no longer allowed, a new move number.
    blocked = true;
    ai->allowShowTip = false;
    ++moveID;
    board->engine.RunFor(1.0);
    EXPECT_FALSE(Tipped(2, 5));
    EXPECT_EQ(noMatches, 0);
}

TEST_F(HintTest, WaitsForPlay) {
    Make({"12345", "34512", "51234", "23451", "00123", "12045"});
    playing = false;
    StartSearch();
    board->engine.RunFor(3.0);
    EXPECT_FALSE(ai->gotTip);
    playing = true;
    board->engine.RunFor(0.1);
    EXPECT_TRUE(ai->gotTip);
}

}  // namespace
}  // namespace Toffola::Tests

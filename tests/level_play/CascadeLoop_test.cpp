/*
 * Runs the level manager's match loop on a small board, frame by frame, and checks when a turn
 * settles and what it reports. A move or a FindMatches call starts the loop. Each pass counts up
 * destLoopIterations, sends the matches found to the board's pipeline and waits for destructions,
 * falls and refills before the turn can end. The world's board is set up before the move to delay
 * or steer those steps, and it records the calls it receives. Later tests cover the reshuffle when
 * no move is left, the direction hint and the destruction of plain items.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "board/Square.h"
#include "level_play/GameBlocker.h"
#include "level_play/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/level_play/support/LevelWorld.h"

namespace Toffola::Tests {
namespace {

using Scripts::Items::ItemsTypes;
using Scripts::Level::GameState;
using Scripts::Level::LevelManager;

// A level in play with a row of three like items on row 2 (columns 0 - 2).
class CascadeTest : public testing::Test {
  protected:
    // The target check counter is static and outlives a test, so it is set back to zero after the
    // level has started.
    void SetUp() override {
        ASSERT_TRUE(world.StartLevel(1));
        controller = world.controller;
        // Colour 4 lies outside the 0 to 2 used for plain refills, so the refilled items cannot
        // extend this line by chance.
        for (int col = 0; col < 3; ++col)
            world.Paint(col, 2, 4);
        SwitchTarget::totalChecks = 0;
    }

    // Makes the line on row 2 count as a player's move, so it also raises moveID, which a bare
    // FindMatches call would not show.
    void Swap() { world.Move({{0, 2}, {1, 2}, {2, 2}}); }

    LevelWorld world;
    LevelManager* controller = nullptr;
};

TEST_F(CascadeTest, ASwapWithoutNewMatchesSettlesInOnePass) {
    Swap();
    // True before any frame has run: the loop starts inside the move itself.
    EXPECT_TRUE(controller->findMatchesStarted);
    ASSERT_TRUE(world.RunUntilSettled());
    EXPECT_EQ(controller->destLoopIterations, 1);
    EXPECT_EQ(world.turnEnds, 1);
    EXPECT_EQ(SwitchTarget::totalChecks, 1);
    EXPECT_FALSE(controller->DragBlocked());
    EXPECT_EQ(controller->moveID, 1);
    EXPECT_EQ(controller->levelData->limit, 9);
    ASSERT_EQ(world.board->pipelineCalls.size(), 1u);
    // The pipeline gets one entry for each item of the line, here three.
    EXPECT_EQ(world.board->pipelineCalls[0].nextTypes.size(), 3u);
    EXPECT_EQ(controller->gameStatus(), GameState::Playing);
}

TEST_F(CascadeTest, AStartingCascadeHaltsTheAnimationsOfEveryItemNotBeingDestroyed) {
    auto* leaving = world.ItemAt(4, 4);
    leaving->SetDestroying(true);  // its destruction clip must play on
    // Column and row pairs in the order GetItems returns them. The comparison with the halted list
    // depends on that order.
    std::vector<std::pair<int, int>> resting;
    for (auto* item : controller->field()->GetItems())
        if (item != leaving) resting.emplace_back(item->square->col, item->square->row);
    Swap();
    // Halted as the loop starts, before its first wait.
    EXPECT_EQ(world.board->halted, resting);
    // The mark was set by hand and no destruction is running behind it, so it is taken off before
    // the loop is asked to settle.
    leaving->SetDestroying(false);
    // And only then: the later passes leave the refills' animations alone.
    ASSERT_TRUE(world.RunUntilSettled());
    // A second halt in a later pass would add entries, so an unchanged size shows there was only
    // one.
    EXPECT_EQ(world.board->halted.size(), resting.size());
}

TEST_F(CascadeTest, TheTurnEndsOnlyOnceNoSquareIsLeftEmpty) {
    // The refills of the three destroyed items enter a while after their squares emptied, with
    // nothing falling, destroyed or matching meanwhile.
    world.board->refillDelayFrames = 20;
    // A value other than the expected 0, so the test fails if the event never comes.
    std::size_t emptyAtTurnEnd = 99;
    // The callback refers to a local variable while the event is static, so it is unsubscribed
    // before the test returns.
    const int id = LevelManager::OnTurnEnd.Subscribe(
        [&] { emptyAtTurnEnd = controller->field()->GetEmptySquares().size(); });
    Swap();
    // Ten frames at 60 a second, half of the 20 frame delay: the line is gone and its three
    // squares are still waiting for refills.
    world.engine.RunFor(10.0 / 60.0);
    EXPECT_EQ(controller->field()->GetEmptySquares().size(), 3u);
    EXPECT_TRUE(controller->findMatchesStarted);
    ASSERT_TRUE(world.RunUntilSettled());
    LevelManager::OnTurnEnd.Unsubscribe(id);
    EXPECT_EQ(world.turnEnds, 1);
    EXPECT_EQ(emptyAtTurnEnd, 0u);
    EXPECT_EQ(SwitchTarget::totalChecks, 1);
}

TEST_F(CascadeTest, RefillsThatLineUpCascadeIntoAnotherPass) {
    // The refilled items complete a line of five with columns 3 and 4 when they land; the
    // plain refills use colours 0 - 2 only, so colour 3 lines up nowhere else.
    world.Paint(3, 2, 3);
    world.Paint(4, 2, 3);
    // The three refills land in columns 0 to 2 beside the two items painted in columns 3 and 4,
    // making five of colour 3 in row 2.
    world.board->refillColours = {3, 3, 3};
    Swap();
    ASSERT_TRUE(world.RunUntilSettled());
    // The first pass takes the three painted items and the second takes the five, yet the turn
    // ends and the targets are checked only once.
    EXPECT_EQ(controller->destLoopIterations, 2);
    ASSERT_EQ(world.board->pipelineCalls.size(), 2u);
    EXPECT_EQ(world.board->pipelineCalls[1].nextTypes.size(), 5u);
    EXPECT_EQ(world.turnEnds, 1);
    EXPECT_EQ(SwitchTarget::totalChecks, 1);
}

// The combo reported by the board, with the number of praise words and combo events it should lead
// to.
struct ComboCase {
    const char* name;
    int combo;
    int wordsShown;
    int comboEvents;
};

class ComboTest : public testing::TestWithParam<ComboCase> {};

TEST_P(ComboTest, PraisesBigCombos) {
    const auto& c = GetParam();
    LevelWorld world;
    ASSERT_TRUE(world.StartLevel(1));
    std::vector<Platform::GameObject*> words;
    // All three words start hidden. The test counts how many become active and not which, so the
    // choice of word is left open.
    for (int i = 0; i < 3; ++i) {
        auto* word = Platform::GameObject::Create("Gratz" + std::to_string(i));
        word->SetActive(false);
        words.push_back(word);
        world.controller->gratzWords.emplace_back(word);
    }
    int combos = 0;
    int id = LevelManager::OnCombo.Subscribe([&] { ++combos; });
    // Sets the combo directly, so one line of three is enough to try both sides of the threshold:
    // 3 is praised and 2 is not.
    world.board->comboPerPipeline = c.combo;
    for (int col = 0; col < 3; ++col)
        world.Paint(col, 2, 4);
    world.Move({{0, 2}, {1, 2}, {2, 2}});
    ASSERT_TRUE(world.RunUntilSettled());
    int shown = 0;
    for (auto* word : words)
        shown += word->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, c.wordsShown);
    EXPECT_EQ(combos, c.comboEvents);
    LevelManager::OnCombo.Unsubscribe(id);
}

INSTANTIATE_TEST_SUITE_P(Cases, ComboTest,
                         testing::Values(ComboCase{"ThreeShowsOneWord", 3, 1, 1},
                                         ComboCase{"TwoShowsNone", 2, 0, 0}),
                         [](const testing::TestParamInfo<ComboCase>& info) {
                             // These names become part of the test names, so they must be unique
                             // and hold no spaces.
                             return info.param.name;
                         });

TEST_F(CascadeTest, ALateRequestForcesAnotherPass) {
    // A fall of ten frames leaves the loop still waiting when the request arrives three frames
    // after the move.
    world.board->fallFrames = 10;
    Swap();
    // The loop now waits for the refilled items to land; a bonus effect asks for matches.
    world.engine.RunFor(3.0 / 60.0);
    ASSERT_TRUE(controller->findMatchesStarted);
    ASSERT_EQ(controller->destLoopIterations, 1);
    // With a loop already running this starts no second one. It sets checkMatchesAgain, which the
    // running loop answers with one more pass.
    controller->FindMatches();
    EXPECT_TRUE(controller->checkMatchesAgain);
    ASSERT_TRUE(world.RunUntilSettled());
    EXPECT_EQ(controller->destLoopIterations, 2);
    // The extra pass found nothing to match, so the pipeline was not called again.
    EXPECT_EQ(world.board->pipelineCalls.size(), 1u);
    EXPECT_EQ(world.turnEnds, 1);
}

TEST_F(CascadeTest, AfterTenPassesTheRemainingMatchesAreForced) {
    // Nobody marks the line: it stays on the board pass after pass.
    world.board->markOnLanding = false;
    // Forced matches still award their bonus: one item of the three becomes a package, as counted
    // below.
    world.board->groupBonus = ItemsTypes::PACKAGE;
    world.controller->FindMatches();
    ASSERT_TRUE(world.RunUntilSettled());
    ASSERT_EQ(world.board->pipelineCalls.size(), 1u);
    const auto& call = world.board->pipelineCalls[0];
    // The first eleven passes leave the line alone. The twelfth sends it to the pipeline and is
    // also the last.
    EXPECT_EQ(call.pass, 12);
    ASSERT_EQ(call.nextTypes.size(), 3u);
    EXPECT_EQ(std::count(call.nextTypes.begin(), call.nextTypes.end(), ItemsTypes::PACKAGE), 1);
    EXPECT_EQ(controller->destLoopIterations, 12);
    EXPECT_EQ(world.turnEnds, 1);
}

TEST_F(CascadeTest, ASettleAfterTheWinRaisesNoTurnEnd) {
    world.board->fallFrames = 10;
    Swap();
    // Two frames into a fall of ten, so the status changes while the loop is still waiting.
    world.engine.RunFor(2.0 / 60.0);
    controller->gameStatus(GameState::PreWinAnimations);
    ASSERT_TRUE(world.RunUntilSettled());
    // The loop must still finish and release the drag block after a win. Only the turn end and the
    // target check are left out.
    EXPECT_FALSE(controller->findMatchesStarted);
    EXPECT_FALSE(controller->DragBlocked());
    EXPECT_EQ(world.turnEnds, 0);
    EXPECT_EQ(SwitchTarget::totalChecks, 0);
}

TEST_F(CascadeTest, AGameBlockerHoldsTheLoopUntilItsObjectIsGone) {
    auto* blocker = Platform::GameObject::Create("Effect");
    blocker->AddComponent<Scripts::Level::GameBlocker>();
    // The marker's presence alone stops the fall, before any move is made.
    EXPECT_TRUE(controller->StopFall());
    Swap();
    world.engine.RunFor(1.0);
    EXPECT_TRUE(controller->findMatchesStarted);
    EXPECT_EQ(world.turnEnds, 0);
    // Disabling the marker removes its object.
    blocker->SetActive(false);
    // The object's removal takes effect during this frame, so StopFall is asked only after it.
    world.engine.RunFrame();
    EXPECT_FALSE(controller->StopFall());
    ASSERT_TRUE(world.RunUntilSettled());
    EXPECT_EQ(world.turnEnds, 1);
}

TEST_F(CascadeTest, AnItemHangingInItsDestructionIsDestroyedAgainAfterOneSecond) {
    auto* stuck = world.ItemAt(0, 2);
    stuck->hangOnce = true;
    Swap();
    // Just under the one second limit, so the loop must still be waiting for the stuck item.
    world.engine.RunFor(0.9);
    EXPECT_TRUE(controller->findMatchesStarted);
    ASSERT_TRUE(world.RunUntilSettled(3.0));
    EXPECT_EQ(world.turnEnds, 1);
    EXPECT_NE(world.ItemAt(0, 2), nullptr);  // refilled
}

TEST_F(CascadeTest, ACollectFlightInTheAirHoldsThePass) {
    auto* flight = Platform::GameObject::Create("AnimateItems");
    // The loop waits as long as the board lists a flight. Destroying the object and clearing the
    // list below together end the wait.
    world.board->flights.emplace_back(flight);
    Swap();
    world.engine.RunFor(1.0);
    EXPECT_TRUE(controller->findMatchesStarted);
    Platform::Object::Destroy(flight);
    world.board->flights.clear();
    ASSERT_TRUE(world.RunUntilSettled());
    EXPECT_EQ(world.turnEnds, 1);
}

TEST_F(CascadeTest, TheReshuffleRecoloursUntilNoMatchIsLeftWithoutSpendingAMove) {
    auto* banner = Platform::GameObject::Create("NoMoreMatches");
    banner->SetActive(false);
    controller->NoMoreMatches = banner;
    std::vector<GameState> states;
    // Drops the states recorded while the level started, so the list compared at the end holds the
    // reshuffle's changes alone.
    world.services->adStates.clear();
    const int limit = controller->levelData->limit;
    controller->NoMatches();
    // Dragging is blocked at once, well before the banner appears or the status changes.
    EXPECT_TRUE(controller->DragBlocked());
    world.engine.RunFor(2.1);
    EXPECT_TRUE(banner->activeSelf());
    ASSERT_TRUE(world.engine.RunUntil(
        [&] { return controller->gameStatus() == GameState::RegenLevel; }, 5.0));
    ASSERT_TRUE(world.engine.RunUntil(
        [&] { return controller->gameStatus() == GameState::Playing; }, 10.0));
    // Recolouring must not leave a ready match behind, or the board would start a cascade nobody
    // moved for.
    EXPECT_TRUE(world.board->GetCombinedItems(*controller->field()).empty());
    EXPECT_EQ(controller->levelData->limit, limit);
    EXPECT_EQ(controller->moveID, 0);
    // Every item appears again, growing back to its scale in 0.3 s.
    world.engine.RunFor(0.35);
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 5; ++row) {
            auto* item = world.ItemAt(col, row);
            ASSERT_NE(item, nullptr);
            EXPECT_FALSE(item->hidden);
            EXPECT_NEAR(item->transform()->localScale().x, 1.0f, 1e-4f);
        }
    const std::vector<GameState> expected{GameState::RegenLevel, GameState::Playing};
    EXPECT_EQ(world.services->adStates, expected);
}

// The scanner looks again when the drag block of its first call expires (3 s), before the
// reshuffle it ordered (4 s): still one reshuffle, and the block holds until it.
TEST_F(CascadeTest, ANoMoveCallWhileAReshuffleIsOnItsWayOrdersNoSecond) {
    world.services->adStates.clear();
    controller->NoMatches();
    // Falls between the two times: past the 3 s block and short of the reshuffle at 4 s.
    world.engine.RunFor(3.1);
    EXPECT_TRUE(controller->DragBlocked());
    controller->NoMatches();
    // Long enough for a second reshuffle to show up, which would add another RegenLevel and
    // Playing pair to the list.
    world.engine.RunFor(10.0);
    const std::vector<GameState> expected{GameState::RegenLevel, GameState::Playing};
    EXPECT_EQ(world.services->adStates, expected);
    EXPECT_EQ(controller->gameStatus(), GameState::Playing);
}

// An enter cell that loses its item while the reshuffle runs is refilled once play resumes.
TEST_F(CascadeTest, AnEnterCellEmptiedDuringTheReshuffleIsRefilledAfterIt) {
    controller->NoMatches();
    ASSERT_TRUE(world.engine.RunUntil(
        [&] { return controller->gameStatus() == GameState::RegenLevel; }, 5.0));
    auto* top = controller->field()->GetSquare(2, 0);
    // The refill expected below relies on new items entering here, so the test stops if the
    // level's layout has changed.
    ASSERT_TRUE(top->isEnterPoint);
    Platform::Object::Destroy(top->Item()->gameObject());
    // The square keeps its own link to the item, so the link is cleared as well as the object
    // destroyed.
    top->SetItem(nullptr);
    ASSERT_TRUE(world.engine.RunUntil(
        [&] { return controller->gameStatus() == GameState::Playing; }, 10.0));
    EXPECT_TRUE(world.engine.RunUntil([&] { return top->Item() != nullptr; }, 3.0));
}

TEST_F(CascadeTest, NoReshuffleOutsidePlay) {
    controller->gameStatus(GameState::Pause);
    // Cleared after the pause, so that the pause itself is not counted as a change.
    world.services->adStates.clear();
    controller->NoMatches();
    // Longer than the 4 s a reshuffle takes to begin, so an ordered one would have shown.
    world.engine.RunFor(5.0);
    EXPECT_TRUE(world.services->adStates.empty());
    EXPECT_EQ(controller->gameStatus(), GameState::Pause);
}

TEST(IdleDirectionHint, AFieldFallingOneWayNeverShowsIt) {
    LevelWorld world;
    ASSERT_TRUE(world.StartLevel(1));
    world.engine.RunFor(10.0);
    EXPECT_EQ(world.board->directionAnimations, 0);
}

TEST(IdleDirectionHint, AFieldWithSeveralDirectionsShowsItWhilePlaying) {
    LevelWorld world;
    // This level has squares falling in more than one direction, unlike level 1 in the test
    // before.
    ASSERT_TRUE(world.StartLevel(4));
    world.engine.RunFor(3.5);
    EXPECT_GT(world.board->directionAnimations, 0);
    const int shown = world.board->directionAnimations;
    world.controller->gameStatus(GameState::Pause);
    world.engine.RunFor(10.0);
    // Ten seconds of pause add nothing, so the hint's repetition depends on the playing status and
    // not on time alone.
    EXPECT_EQ(world.board->directionAnimations, shown);
}

class DestroyItemsTest : public testing::TestWithParam<bool> {};

TEST_P(DestroyItemsTest, TakesThePlainItemsOnly) {
    const bool withoutEffects = GetParam();
    LevelWorld world;
    ASSERT_TRUE(world.StartLevel(1));
    auto* bonus = world.ItemAt(0, 0);
    // A package is a bonus item, so it has to survive in both modes.
    bonus->SetCurrentType(ItemsTypes::PACKAGE);
    // A Ref turns false once its object is destroyed, so it can be tested after the frame, where a
    // raw pointer would dangle.
    Platform::Ref<Scripts::Items::Item> plain = world.ItemAt(2, 2);
    world.controller->DestroyItems(withoutEffects);
    world.engine.RunFrame();
    EXPECT_EQ(world.ItemAt(0, 0), bonus);
    // Without effects only the disappear animation is asked for; the item stays.
    EXPECT_EQ(static_cast<bool>(plain), withoutEffects);
}

INSTANTIATE_TEST_SUITE_P(Cases, DestroyItemsTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithoutEffects" : "WithEffects";
                         });

}  // namespace
}  // namespace Toffola::Tests

/*
 * Plays fixture levels and checks the level's target: what it counts, when it is reached and what
 * its icons show. A test that needs a level holds its own TargetWorld, starts the level by number
 * and only then asks for the target. It changes the board, by painting cells and making a move or
 * by editing items and squares directly, and compares the counters before and after simulated time
 * has run. The timing matters for coloured items, which are claimed when destroyed but counted
 * only when their flight lands. The marker test needs no level and drives a bare engine.
 */
#include <gtest/gtest.h>

#include "board/FieldBoard.h"
#include "board/LevelData.h"
#include "board/Square.h"
#include "board/TargetComponent.h"
#include "level_play/CollectItems.h"
#include "level_play/Ingredients.h"
#include "level_play/JellyBlock.h"
#include "level_play/LevelManager.h"
#include "level_play/TargetBase.h"
#include "level_play/TargetGUI.h"
#include "level_play/TargetGUIGroup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/level_play/support/TargetWorld.h"

namespace Toffola::Tests {
namespace {

using Scripts::Items::ItemsTypes;
using Scripts::Level::GameState;
using Scripts::Level::LevelManager;
using Scripts::Level::SquareTypes;
using Cells = std::vector<std::pair<int, int>>;

// Each pair is (column, row), the order in which ItemAt and GetSquare take them. Row 2 lies clear
// of row 4, the bottom row used by the ingredient and obstacle tests.
const Cells kRow2{{0, 2}, {1, 2}, {2, 2}};

// --- Collecting coloured items -----------------------------------------------------------------

struct CollectCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and use only
    // letters, digits and underscores.
    const char* name;
    int level;
    int colour;      // colour of the three items destroyed
    int amountLeft;  // after the move
};

class CollectItemsTest : public testing::TestWithParam<CollectCase> {};

// The target needs 2 items and the move destroys 3. With the wanted colour two of them are claimed
// and the third is not, so the amount goes from 2 to 0 and never to -1. With another colour
// nothing is claimed and it stays at 2.
TEST_P(CollectItemsTest, ThreeItemsOfOneMoveCountOnlyWhatIsStillNeeded) {
    const auto& c = GetParam();
    TargetWorld t;
    ASSERT_TRUE(t.StartLevel(c.level));
    auto* target = t.target();
    ASSERT_NE(dynamic_cast<Scripts::TargetScripts::CollectItems*>(target), nullptr);
    ASSERT_EQ(target->amount, 2);
    // GetCount finds a sub-target by its sprite name, so the name is taken from the sub-target
    // itself and the same checks serve levels with different icons.
    const std::string sprite = target->subTargetContainers.front()->extraObject;
    t.Paint(kRow2, c.colour);

    // The move is started here and waited for separately below, because the flights can only be
    // seen before the board settles. Their number is the part of the need that was claimed: 2 - 0
    // = 2 for a wanted colour, 2 - 2 = 0 for another.
    t.world.Move(kRow2);
    // The pipeline ran at once: the counted items are in the air, the icon still shows 2.
    EXPECT_EQ(static_cast<int>(target->CollectFlights().size()), 2 - c.amountLeft);
    EXPECT_EQ(target->GetCount(sprite), 2);
    // Landing is what lowers the icon's count, so amount and icon are expected to agree only from
    // here on.
    ASSERT_TRUE(t.world.RunUntilSettled());

    EXPECT_EQ(target->amount, c.amountLeft);
    EXPECT_EQ(target->GetCount(sprite), c.amountLeft);
    EXPECT_EQ(target->IsTotalTargetReached(), c.amountLeft == 0);
    EXPECT_EQ(target->IsTargetReachedSublevel(), c.amountLeft == 0);
    EXPECT_TRUE(target->CollectFlights().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, CollectItemsTest,
                         testing::Values(CollectCase{"RedOfTwoReached", 1, 0, 0},
                                         CollectCase{"OtherColourNotCounted", 1, 2, 2},
                                         // The icon "item_3" collects colour 3, wherever the
                                         // entry stands in the stored list.
                                         CollectCase{"ColourOfTheIconSprite", 11, 3, 0},
                                         CollectCase{"NotThePlaceInTheList", 11, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows one move through time: at 0.3 s both items are still in the air and the count is 2, at
// 0.6 s both have landed and the count is 0. The turn may end only after that, and exactly once.
TEST(CollectFlight, TheTurnEndsOnlyOnceTheFlightsHaveLanded) {
    TargetWorld t;
    ASSERT_TRUE(t.StartLevel(1));
    auto* target = t.target();
    t.Paint(kRow2, 0);
    t.world.Move(kRow2);
    t.world.engine.RunFor(0.3);
    // The refills have landed long ago; the cascade still waits for the flights.
    EXPECT_TRUE(t.controller()->findMatchesStarted);
    EXPECT_EQ(t.world.turnEnds, 0);
    EXPECT_EQ(target->subTargetContainers.front()->count, 2);
    // Brings the total to 0.6 s, enough for both flights. The count is read before the board is
    // settled, so it shows the landing itself and not the end of the turn.
    t.world.engine.RunFor(0.3);
    EXPECT_EQ(target->subTargetContainers.front()->count, 0);
    ASSERT_TRUE(t.world.RunUntilSettled());
    EXPECT_EQ(t.world.turnEnds, 1);
}

// The target needs 2 red items and three are destroyed one at a time, so that landed and claimed
// items exist side by side.
TEST(CollectFlight, ClaimsInTheAirAreNotCountedTwice) {
    TargetWorld t;
    ASSERT_TRUE(t.StartLevel(1));
    auto& sub = *t.target()->subTargetContainers.front();
    // One item in the air lands while the next is claimed: never more than needed.
    t.Paint({{0, 2}}, 0);
    t.world.Move({{0, 2}});
    t.world.engine.RunFor(0.2);
    t.Paint({{0, 3}}, 0);
    t.world.Move({{0, 3}});
    // The first item has now flown for 0.2 + 0.35 = 0.55 s and the second for 0.35 s. Hence count,
    // which drops on landing, is 2 - 1 = 1, while preCount, which drops on claiming, is already 2
    // - 2 = 0.
    t.world.engine.RunFor(0.35);  // the first has landed, the second is still in the air
    EXPECT_EQ(sub.count, 1);
    EXPECT_EQ(sub.preCount, 0);
    // This third red item finds preCount at 0 and must not be claimed, although count still reads
    // 1. Claiming by count would take the target below zero.
    t.Paint({{0, 1}}, 0);
    t.world.Move({{0, 1}});
    ASSERT_TRUE(t.world.RunUntilSettled());
    EXPECT_EQ(t.target()->amount, 0);
    EXPECT_EQ(sub.count, 0);
}

// --- Ingredients ---------------------------------------------------------------------------------

// Turns the item at (col, row) of the active field into an ingredient of the fixture level.
Scripts::Items::Item* MakeIngredient(TargetWorld& t, int col, int row) {
    // An empty cell gives null and leaves the board unchanged. Otherwise the existing item is
    // converted in place, and the returned pointer lets the caller check later whether that item
    // is still on its square.
    auto* item = t.world.ItemAt(col, row);
    if (!item) return nullptr;
    item->SetCurrentType(ItemsTypes::INGREDIENT);
    item->gameObject()->templateName = "Ingredient_0";
    return item;
}

// The swap routine's look at the bottom row; the emptied squares refill.
void Collect(TargetWorld& t) {
    // The check comes before the refill because it is what empties the squares. Neither step waits
    // for simulated time, so a caller can read the target's counters directly afterwards.
    t.target()->CheckTargetItemsAfterDestroy();
    t.board->FillEmpty(*t.controller()->field());
}

// Two ingredients are needed, and all those made here carry the same template name, so they are
// expected in collected[0]. That entry goes 0, 1, 2 while amount goes 2, 1, 0.
TEST(Ingredients, TheFirstFieldIsReachedOnlyWithEverythingCollectedOnIt) {
    TargetWorld t;
    ASSERT_TRUE(t.StartLevel(2));
    auto* target = dynamic_cast<Scripts::TargetScripts::Ingredients*>(t.target());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->destAmount, 2);
    ASSERT_EQ(target->collected.size(), 2u);

    // An ingredient above the bottom row is not collected.
    MakeIngredient(t, 1, 3);
    Collect(t);
    EXPECT_EQ(target->amount, 2);
    ASSERT_NE(t.world.ItemAt(1, 3), nullptr);

    auto* first = MakeIngredient(t, 0, 4);
    Collect(t);
    EXPECT_EQ(target->amount, 1);
    EXPECT_EQ(target->collected[0], 1);
    // The pointer is only compared and not followed, since the item it pointed to may no longer
    // exist.
    EXPECT_NE(t.controller()->GetSquare(0, 4)->Item(), first);  // gone at once
    EXPECT_FALSE(target->IsTargetReachedSublevel());
    EXPECT_FALSE(target->IsTotalTargetReached());
    // Unlike amount and collected, which have changed by the time Collect returns, the count shown
    // for the ingredient is read only after the board has settled.
    ASSERT_TRUE(t.world.RunUntilSettled());
    EXPECT_EQ(target->GetCount("ingredient_0"), 1);

    MakeIngredient(t, 3, 4);
    Collect(t);
    EXPECT_TRUE(target->IsTargetReachedSublevel());
    EXPECT_TRUE(target->IsTotalTargetReached());

    // With nothing left to collect an ingredient is removed uncounted.
    auto* last = MakeIngredient(t, 4, 4);
    Collect(t);
    EXPECT_EQ(target->amount, 0);
    // A third ingredient leaves the entry at 2 and amount at 0, so neither counter runs past what
    // the level asks for.
    EXPECT_EQ(target->collected[0], 2);
    EXPECT_NE(t.controller()->GetSquare(4, 4)->Item(), last);
}

// --- Score target
// ----------------------------------------------------------------------------------

TEST(StarsTarget, ReachedAtTheThirdThresholdAndTheLevelEndsAtTheNextTurnEnd) {
    TargetWorld t;
    ASSERT_TRUE(t.StartLevel(3));
    auto* target = t.target();
    EXPECT_EQ(target->GetCount(""), 100);  // the icon shows star1
    // Writing the score directly places it one point below the third threshold, 500, so the two
    // checks on either side of the limit do not depend on what a move earns.
    LevelManager::Score = 499;
    EXPECT_FALSE(target->IsTotalTargetReached());
    ASSERT_TRUE(t.Move(kRow2));
    EXPECT_EQ(t.controller()->gameStatus(), GameState::Playing);
    // The target counts as reached as soon as the score is 500, before another move is made. The
    // game status follows only after the next move, which is why the two are checked separately.
    LevelManager::Score = 500;
    EXPECT_TRUE(target->IsTotalTargetReached());
    EXPECT_TRUE(target->IsTargetReachedSublevel());
    ASSERT_TRUE(t.Move(kRow2));
    // The win is not expected the moment the move is over, so the status is polled for up to 5
    // simulated seconds.
    EXPECT_TRUE(t.world.engine.RunUntil(
        [&] { return t.controller()->gameStatus() == GameState::Win; }, 5.0));
}

// --- Obstacles ---------------------------------------------------------------------------------

struct ObstacleCase {
    const char* name;
    int level;
    SquareTypes kind;
    Cells first;   // a move that breaks the obstacle on (0, 4)
    Cells second;  // a move that breaks the obstacle on (4, 4)
};

class ObstacleTargetTest : public testing::TestWithParam<ObstacleCase> {};

// Here CountTarget gives the obstacles still standing: 2 at the start, 1 after the first move, 0
// after the second. The target must stay unreached at 1.
TEST_P(ObstacleTargetTest, CountsTheObstaclesLeftOnTheBoard) {
    const auto& c = GetParam();
    TargetWorld t;
    ASSERT_TRUE(t.StartLevel(c.level));
    auto* target = t.target();
    EXPECT_EQ(target->CountTarget(), 2);
    EXPECT_EQ(target->GetCount(""), 2);
    EXPECT_EQ(target->CountTargetSublevel(), 2);
    EXPECT_FALSE(target->IsTotalTargetReached());

    ASSERT_TRUE(t.Move(c.first));
    EXPECT_FALSE(t.controller()->GetSquare(0, 4)->IsTypeExist(c.kind));
    EXPECT_EQ(target->CountTarget(), 1);
    EXPECT_FALSE(target->IsTotalTargetReached());
    EXPECT_FALSE(target->IsTargetReachedSublevel());

    t.world.engine.RunFor(1.1);  // a square takes one hit a second
    ASSERT_TRUE(t.Move(c.second));
    EXPECT_EQ(target->CountTarget(), 0);
    EXPECT_TRUE(target->IsTotalTargetReached());
    EXPECT_TRUE(target->IsTargetReachedSublevel());
    // Obstacles are counted from the board itself, so no flights are expected, in contrast to
    // collected items.
    EXPECT_TRUE(target->CollectFlights().empty());
}

// Both obstacles stand in the bottom corners, (0, 4) and (4, 4). The solid block moves run along
// row 3, so their end cells (0, 3) and (4, 3) lie directly above the corners. The sugar moves run
// along row 4 and cover the corners themselves.
INSTANTIATE_TEST_SUITE_P(Kinds, ObstacleTargetTest,
                         testing::Values(
                             // Solid blocks hold no item: a match beside one breaks it.
                             ObstacleCase{"SolidBlock",
                                          4,
                                          SquareTypes::SolidBlock,
                                          {{0, 3}, {1, 3}, {2, 3}},
                                          {{2, 3}, {3, 3}, {4, 3}}},
                             // Sugar lies under the items: a match on it clears it.
                             ObstacleCase{"SugarSquare",
                                          5,
                                          SquareTypes::SugarSquare,
                                          {{0, 4}, {1, 4}, {2, 4}},
                                          {{2, 4}, {3, 4}, {4, 4}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Jelly ---------------------------------------------------------------------------------------

TEST(JellyTarget, AMatchTouchingJellySpreadsItOverTheMatch) {
    // Here CountTarget gives the squares already covered, while GetCount gives those left. On the
    // 5 by 5 board that is 1 covered and 25 - 1 = 24 left at the start.
    TargetWorld t;
    ASSERT_TRUE(t.StartLevel(6));
    auto* target = t.target();
    EXPECT_EQ(target->description, "Spread the jelly everywhere");
    EXPECT_EQ(target->CountTarget(), 1);
    EXPECT_EQ(target->GetDestinationCount(), 25);
    EXPECT_EQ(target->GetCount(""), 24);

    ASSERT_TRUE(t.Move({{0, 1}, {1, 1}, {2, 1}}));  // far from the jelly
    EXPECT_EQ(target->CountTarget(), 1);

    // One of these three squares already holds jelly, so the match adds two: 1 + 2 = 3 covered and
    // 25 - 3 = 22 left.
    ASSERT_TRUE(t.Move({{0, 4}, {1, 4}, {2, 4}}));
    for (int col = 0; col < 3; ++col)
        EXPECT_TRUE(t.controller()->GetSquare(col, 4)->IsTypeExist(SquareTypes::JellyBlock)) << col;
    EXPECT_EQ(target->CountTarget(), 3);
    EXPECT_EQ(target->GetCount(""), 22);
    EXPECT_FALSE(target->IsTotalTargetReached());

    // Covers the other 22 squares by hand instead of playing on. Squares that have jelly are
    // skipped so that none is given a second one.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col) {
            auto* s = t.controller()->GetSquare(col, row);
            if (!s->IsTypeExist(SquareTypes::JellyBlock))
                s->SetType(SquareTypes::JellyBlock, 1, SquareTypes::NONE, 0);
        }
    EXPECT_TRUE(target->IsTotalTargetReached());
    EXPECT_TRUE(target->IsTargetReachedSublevel());
}

// --- Bad input ---------------------------------------------------------------------------------

struct BadTargetCase {
    const char* name;
    int level;
    Platform::LogLevel severity;
    // A part of the message is enough, since the log entries are searched for this text.
    const char* logged;
};

class BadTargetTest : public testing::TestWithParam<BadTargetCase> {};

TEST_P(BadTargetTest, IsLoggedOnceAndStartsNoTarget) {
    const auto& c = GetParam();
    TargetWorld t;
    // The result is not asserted, because a level with a bad target may or may not start. What
    // counts is the log and the state of the target.
    t.StartLevel(c.level);
    EXPECT_TRUE(t.log.Contains(c.severity, c.logged));
    int times = 0;
    // Contains would also pass for a message logged twice, so the entries are counted. This count
    // ignores the severity, which was checked above.
    for (const auto& entry : t.log.entries())
        times += entry.text.find(c.logged) != std::string::npos ? 1 : 0;
    EXPECT_EQ(times, 1) << c.logged;
    auto* target = t.target();
    // Having no target at all is accepted. If there is one, it must be empty, with nothing to
    // collect.
    if (target) {
        EXPECT_TRUE(target->subTargetContainers.empty());
        EXPECT_EQ(target->amount, 0);
        EXPECT_EQ(target->destAmount, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, BadTargetTest,
    testing::Values(BadTargetCase{"KindWithoutClass", 7, Platform::LogLevel::Error,
                                  "Check the target name or create class Unregistered"},
                    BadTargetCase{"NoSubTargetWithACount", 8, Platform::LogLevel::Warning,
                                  "set CollectItems more than 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SubTargets, AnEntryCollectsSquaresWhenItsTemplateIsASquare) {
    TargetWorld t;
    using Scripts::TargetScripts::TargetBase;
    EXPECT_TRUE(TargetBase::IsTargetSquare({"Blocks/SolidBlock", 1, ""}));
    EXPECT_TRUE(TargetBase::IsTargetSquare({"Blocks/SugarSquare", 1, ""}));
    EXPECT_FALSE(TargetBase::IsTargetSquare({"Item", 1, ""}));
    // An unknown template name is answered with false, like the template of an ordinary item.
    EXPECT_FALSE(TargetBase::IsTargetSquare({"NoSuchTemplate", 1, ""}));
}

// --- Marker ------------------------------------------------------------------------------------

TEST(TargetComponent, ADestroyedMarkedObjectIsReportedOnceAndNotAtQuit) {
    Platform::Engine engine;
    std::vector<Platform::GameObject*> reported;
    // The event belongs to the class and the handler refers to the local vector, so the id is kept
    // to remove the handler before the vector goes away.
    const int id = Scripts::TargetScripts::TargetComponent::OnDestroyEvent.Subscribe(
        [&](Platform::GameObject* obj) { reported.push_back(obj); });
    auto* counted = Platform::GameObject::Create("Counted");
    Scripts::TargetScripts::TargetComponent::Mark(*counted);
    // Marking the same object again must not lead to a second report, which the size check below
    // would show as 2.
    Scripts::TargetScripts::TargetComponent::Mark(*counted);
    auto* atQuit = Platform::GameObject::Create("AtQuit");
    Scripts::TargetScripts::TargetComponent::Mark(*atQuit);
    engine.RunFrame();
    Platform::Object::Destroy(counted);
    engine.RunFrame();
    ASSERT_EQ(reported.size(), 1u);
    // Compares addresses only, as the object itself has been destroyed by now.
    EXPECT_EQ(reported[0], counted);
    // Quitting has to come before the second Destroy: the same call that was reported while the
    // engine ran must now leave the number of reports at 1.
    engine.Quit();
    Platform::Object::Destroy(atQuit);
    engine.RunFrame();
    EXPECT_EQ(reported.size(), 1u);
    Scripts::TargetScripts::TargetComponent::OnDestroyEvent.Unsubscribe(id);
}

// --- Icons -------------------------------------------------------------------------------------

class TargetIconsTest : public testing::Test {
  protected:
    void SetUp() override {
        auto* go =
            Platform::GameObject::Create(Scripts::TargetScripts::TargetGUIGroup::kObjectName);
        // The group stands away from the origin, whereas a position lookup that finds no icon is
        // expected to give (0, 0).
        go->transform()->SetPosition({3.0f, 4.0f, 0.0f});
        group = go->AddComponent<Scripts::TargetScripts::TargetGUIGroup>();
    }

    // Gives the first icon, or null when the level has none, so a test should check the result or
    // the size of the list before using it.
    Scripts::TargetScripts::TargetGUI* Icon() const {
        return group->icons.empty() ? nullptr : group->icons.front().Get();
    }

    // As a member it is constructed before SetUp runs, so the world exists when the group object
    // is created, and the group exists before a test starts its level.
    TargetWorld t;
    Scripts::TargetScripts::TargetGUIGroup* group = nullptr;
};

TEST_F(TargetIconsTest, ShowTheNumberThenTheCheckMark) {
    ASSERT_TRUE(t.StartLevel(1));
    ASSERT_EQ(group->icons.size(), 1u);
    auto* icon = Icon();
    EXPECT_EQ(icon->spriteName, "item_0");
    EXPECT_EQ(icon->color, 0);
    const auto at = icon->transform()->position();
    // The lookup goes by colour: 0 is the colour of the only icon and 4 belongs to none.
    const auto found = Scripts::TargetScripts::TargetGUI::GetTargetGUIPosition(0);
    EXPECT_FLOAT_EQ(found.x, at.x);
    EXPECT_FLOAT_EQ(found.y, at.y);
    const auto none = Scripts::TargetScripts::TargetGUI::GetTargetGUIPosition(4);
    EXPECT_FLOAT_EQ(none.x, 0.0f);
    EXPECT_FLOAT_EQ(none.y, 0.0f);

    // The icon is not expected to follow the target at once, so a quarter of a second passes
    // before its parts are read, here and after the move.
    t.world.engine.RunFor(0.25);
    EXPECT_EQ(icon->text->text, "2");
    EXPECT_TRUE(icon->text->gameObject()->activeSelf());
    EXPECT_FALSE(icon->check->activeSelf());

    t.Paint(kRow2, 0);
    ASSERT_TRUE(t.Move(kRow2));
    t.world.engine.RunFor(0.25);
    // The number is still brought up to 0 although its label is hidden in favour of the check
    // mark.
    EXPECT_EQ(icon->text->text, "0");
    EXPECT_TRUE(icon->check->activeSelf());
    EXPECT_FALSE(icon->uncheck->activeSelf());
    EXPECT_FALSE(icon->text->gameObject()->activeSelf());
}

TEST_F(TargetIconsTest, ShowTheCrossWhileTheLevelIsLost) {
    ASSERT_TRUE(t.StartLevel(1));
    auto* icon = Icon();
    ASSERT_NE(icon, nullptr);
    // The status is set directly and no move is made, so the target is still unreached. The cross
    // must then replace the number, not stand beside it.
    t.controller()->gameStatus(GameState::PreFailed);
    t.world.engine.RunFor(0.25);
    EXPECT_TRUE(icon->uncheck->activeSelf());
    EXPECT_FALSE(icon->check->activeSelf());
    EXPECT_FALSE(icon->text->gameObject()->activeSelf());
}

TEST_F(TargetIconsTest, AScoreTargetShowsNoIcons) {
    ASSERT_TRUE(t.StartLevel(3));
    EXPECT_TRUE(group->icons.empty());
}

}  // namespace
}  // namespace Toffola::Tests

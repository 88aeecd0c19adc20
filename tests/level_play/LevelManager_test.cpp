/*
 * Drives a level controller through its states and checks the rules that move it from one to the
 * next. LevelWorld supplies the engine, a set of recording services and helpers to start a level,
 * press and settle the board. The tests either let the virtual clock run or set a state, a limit
 * or the target flags by hand and then call the method under test. The events, Score and the
 * SwitchTarget flags are static, so handlers are unsubscribed at the end of a test. The cases go
 * from start-up and field layout to win and loss, moves, time, drag blocking and touches.
 */
#include "level_play/LevelManager.h"

#include <gtest/gtest.h>

#include "level_play/CrosssceneData.h"
#include "platform/core/Transform.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/level_play/support/LevelWorld.h"

namespace Toffola::Tests {
namespace {

using Platform::PlayerPrefs;
using Scripts::Level::CrosssceneData;
using Scripts::Level::GameState;
using Scripts::Level::LevelManager;

TEST(LevelManagerStart, PublishesItselfAndEntersTheMap) {
    LevelWorld world;
    int maps = 0;
    int id = LevelManager::OnMapState.Subscribe([&] { ++maps; });
    // The controller is published as soon as it is created, before a frame has run. The map state
    // comes with the first frame.
    auto* controller = world.MakeController();
    EXPECT_EQ(LevelManager::THIS, controller);
    world.engine.RunFrame();
    EXPECT_EQ(controller->gameStatus(), GameState::Map);
    EXPECT_TRUE(controller->enableInApps);
    EXPECT_EQ(maps, 1);
    LevelManager::OnMapState.Unsubscribe(id);
    Platform::Object::DestroyImmediate(controller->gameObject());
    // Destroying the controller must clear the static pointer, or later code would find a dead
    // object through it.
    EXPECT_EQ(LevelManager::THIS, nullptr);
}

TEST(LevelManagerStart, TestPlayKeyRunsTheLevelUpToPlayingThroughEveryState) {
    LevelWorld world;
    // The handlers are set before StartLevel because these events fire while the level is
    // starting.
    int entered = 0, loaded = 0, tutorial = 0, maps = 0;
    int a = LevelManager::OnEnterGame.Subscribe([&] { ++entered; });
    int b = LevelManager::OnLevelLoaded.Subscribe([&] { ++loaded; });
    int c = LevelManager::OnWaitForTutorial.Subscribe([&] { ++tutorial; });
    int d = LevelManager::OnMapState.Subscribe([&] { ++maps; });
    ASSERT_TRUE(world.StartLevel(1));
    // The services record each state they are told of, which gives the exact path. Map is on it
    // although `maps` stays 0: with the test-play key set, the controller goes straight on to
    // PrepareGame and does not announce the map.
    const std::vector<GameState> expected{GameState::Map, GameState::PrepareGame,
                                          GameState::WaitForPopup, GameState::Tutorial,
                                          GameState::Playing};
    EXPECT_EQ(world.services->adStates, expected);
    // The key is used up by the start, so the next visit to the map stays on the map.
    EXPECT_EQ(PlayerPrefs::GetInt("OpenLevelTest"), 0);
    EXPECT_EQ(CrosssceneData::passLevelCounter, 1);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(tutorial, 1);
    EXPECT_EQ(maps, 0);
    EXPECT_TRUE(world.controller->levelLoaded);
    EXPECT_EQ(world.controller->currentLevel, 1);
    EXPECT_EQ(world.controller->GetLastSubLevel(), 1);
    ASSERT_NE(world.controller->field(), nullptr);
    EXPECT_NE(world.ItemAt(0, 0), nullptr);
    LevelManager::OnEnterGame.Unsubscribe(a);
    LevelManager::OnLevelLoaded.Unsubscribe(b);
    LevelManager::OnWaitForTutorial.Unsubscribe(c);
    LevelManager::OnMapState.Unsubscribe(d);
}

TEST(LevelManagerStart, EditorTestPlayKeepsTheKey) {
    LevelWorld world;
    auto* controller = world.MakeController();
    PlayerPrefs::SetInt("OpenLevel", 1);
    PlayerPrefs::SetInt("OpenLevelTest", 1);
    controller->testByPlay = true;  // set after creation, as the editor does
    // Entering the map moves on to PrepareGame within this call, so no frame is needed before the
    // checks. Unlike the start above, `testByPlay` leaves the key at 1.
    controller->gameStatus(GameState::Map);
    EXPECT_EQ(PlayerPrefs::GetInt("OpenLevelTest"), 1);
    EXPECT_EQ(controller->gameStatus(), GameState::PrepareGame);
}

TEST(LevelManagerStart, AbsentOpenLevelKeyLoadsLevelOneWithNumberZero) {
    LevelWorld world;
    auto* controller = world.MakeController();
    world.engine.RunFrame();
    // Deleted after the first frame and just before loading, so LoadLevel finds no number.
    // `currentLevell` then shows 0, while `currentLevel` and the loaded data fall back to level 1.
    PlayerPrefs::DeleteKey("OpenLevel");
    controller->LoadLevel();
    EXPECT_EQ(controller->currentLevell, 0);
    EXPECT_EQ(controller->currentLevel, 1);
    ASSERT_NE(controller->levelData, nullptr);
    EXPECT_EQ(controller->levelData->levelNum, 1);
    // On the map no field objects are made.
    EXPECT_TRUE(controller->fieldBoards.empty());
}

TEST(LevelManagerStart, AMissingLevelIsLoggedAndLeavesNoFields) {
    LevelWorld world;
    ASSERT_TRUE(world.StartLevel(1));
    // A level is already running at this point, so the test also covers clearing away its field.
    // The list is empty at once, and the field object is checked after one more frame.
    PlayerPrefs::SetInt("OpenLevel", 99);
    world.controller->gameStatus(GameState::PrepareGame);
    EXPECT_EQ(world.controller->levelData, nullptr);
    EXPECT_TRUE(world.controller->fieldBoards.empty());
    // The first run's field is gone with it.
    world.engine.RunFrame();
    EXPECT_EQ(Platform::GameObject::Find("FieldBoard"), nullptr);
    world.engine.RunFor(1.0);  // nothing else happens and nothing crashes
    // Without level data the controller stays in PrepareGame and does not go on to the popup or to
    // play.
    EXPECT_EQ(world.controller->gameStatus(), GameState::PrepareGame);
}

TEST(LevelManagerFields, ThreeFieldsAreLaidOutFifteenUnitsApartAndTheCameraFliesToTheFirst) {
    LevelWorld world;
    auto* controller = world.MakeController();
    world.engine.RunFrame();
    PlayerPrefs::SetInt("OpenLevel", 2);
    controller->gameStatus(GameState::PrepareGame);
    ASSERT_EQ(controller->GetLastSubLevel(), 3);
    // The first field stands at -0.9 and each further one 15 units to the right: -0.9 + 15 = 14.1
    // and 14.1 + 15 = 29.1.
    const float xs[] = {-0.9f, 14.1f, 29.1f};
    for (int i = 0; i < 3; ++i) {
        auto* t = controller->fieldBoards[static_cast<std::size_t>(i)]->transform();
        EXPECT_FLOAT_EQ(t->position().x, xs[i]) << "field " << i;
        EXPECT_FLOAT_EQ(t->position().z, -10.0f) << "field " << i;
        EXPECT_NEAR(controller->fieldBoards[static_cast<std::size_t>(i)]->GetPosition().y, 0.0f,
                    1e-4f);
    }
    const auto third = controller->fieldBoards[2]->GetPosition();
    // The camera starts 10 units to the right of the last field, so its flight to the first one
    // passes over all three.
    EXPECT_FLOAT_EQ(controller->transform()->position().x, third.x + 10.0f);
    EXPECT_FLOAT_EQ(controller->transform()->position().z, -10.0f);

    // The 30 s are an upper bound in game time. If the flight did not end, the wait would return
    // false and fail the test.
    ASSERT_TRUE(world.engine.RunUntil(
        [&] { return controller->gameStatus() == GameState::Playing; }, 30.0));
    const auto first = controller->fieldBoards[0]->GetPosition();
    EXPECT_NEAR(controller->transform()->position().x, first.x, 1e-4f);
    EXPECT_FALSE(controller->animStarted);
    EXPECT_EQ(controller->currentSubLevel, 1);
}

TEST(LevelManagerFields, ReachingAFieldTargetFliesToTheNextField) {
    LevelWorld world;
    PlayerPrefs::SetInt("OpenLevel", 2);
    ASSERT_TRUE(world.StartLevel(2));
    auto* controller = world.controller;
    int changed = 0;
    int id = LevelManager::OnSublevelChanged.Subscribe([&] { ++changed; });
    // The flag stands in for a reached target, so no moves have to be played. CheckWinLose reads
    // it and changes the field within the same call.
    SwitchTarget::sublevelReached = true;
    controller->CheckWinLose();
    EXPECT_EQ(controller->gameStatus(), GameState::ChangeSubLevel);
    EXPECT_EQ(controller->currentSubLevel, 2);
    // The two counters differ by one: `currentSubLevel` counts from 1 and the index in the level
    // data from 0, so the second field is 2 and 1.
    EXPECT_EQ(controller->levelData->currentSublevelIndex, 1);
    // Cleared before the flight goes on, or a later check would take the second field's target as
    // reached too.
    SwitchTarget::sublevelReached = false;
    ASSERT_TRUE(world.engine.RunUntil(
        [&] { return controller->gameStatus() == GameState::Playing; }, 30.0));
    EXPECT_EQ(changed, 1);
    EXPECT_NEAR(controller->transform()->position().x, controller->fieldBoards[1]->GetPosition().x,
                1e-4f);
    EXPECT_EQ(controller->field(), controller->fieldBoards[1].Get());
    LevelManager::OnSublevelChanged.Unsubscribe(id);
}

// Level 1 has a single field, so there is nowhere to fly. The state is kept, but the field number
// does not change and no flight starts.
TEST(LevelManagerFields, ChangeSubLevelOnTheLastFieldDoesNothing) {
    LevelWorld world;
    ASSERT_TRUE(world.StartLevel(1));
    world.controller->gameStatus(GameState::ChangeSubLevel);
    EXPECT_EQ(world.controller->gameStatus(), GameState::ChangeSubLevel);
    EXPECT_EQ(world.controller->currentSubLevel, 1);
    EXPECT_FALSE(world.controller->animStarted);
}

// `total` and `sublevel` are the two target flags, and `limitAfter` shows whether the check
// corrected the limit.
struct WinLoseCase {
    const char* name;
    int limit;
    bool total;
    bool sublevel;
    int score;  // star1 is 100
    GameState expected;
    int limitAfter;
};

class CheckWinLoseTest : public testing::TestWithParam<WinLoseCase> {};

// With the limit used up the outcome is a win or PreFailed, and a reached field target does not
// help. With moves left, the level is won when the whole target and the first star are reached,
// changes field on a field target, and otherwise plays on.
TEST_P(CheckWinLoseTest, Decides) {
    const auto& c = GetParam();
    LevelWorld world;
    ASSERT_TRUE(world.StartLevel(1));
    world.controller->levelData->limit = c.limit;
    LevelManager::Score = c.score;
    SwitchTarget::totalReached = c.total;
    SwitchTarget::sublevelReached = c.sublevel;
    world.controller->CheckWinLose();
    EXPECT_EQ(world.controller->gameStatus(), c.expected);
    EXPECT_EQ(world.controller->levelData->limit, c.limitAfter);
}

// Scores of 99 and 100 test the first star from both sides: at 99 a reached target still loses on
// the last move, or plays on while moves remain. A score of 500 does not win without the target. A
// limit of -2 is set to 0, so the counter does not stay negative.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckWinLoseTest,
    testing::Values(
        WinLoseCase{"LastMoveReachesTargetWithStar", 0, true, false, 100,
                    GameState::PreWinAnimations, 0},
        WinLoseCase{"LastMoveReachesTargetWithoutStar", 0, true, false, 99, GameState::PreFailed,
                    0},
        WinLoseCase{"LimitUsedUpTargetMissed", 0, false, true, 500, GameState::PreFailed, 0},
        WinLoseCase{"NegativeLimitIsClampedToZero", -2, false, false, 0, GameState::PreFailed, 0},
        WinLoseCase{"TargetAndStarWin", 5, true, false, 150, GameState::PreWinAnimations, 5},
        WinLoseCase{"TargetWithoutStarPlaysOn", 5, true, false, 99, GameState::Playing, 5},
        WinLoseCase{"FieldTargetChangesField", 5, false, true, 0, GameState::ChangeSubLevel, 5},
        WinLoseCase{"NothingReachedPlaysOn", 5, false, false, 500, GameState::Playing, 5}),
    [](const testing::TestParamInfo<WinLoseCase>& info) { return info.param.name; });

TEST(LevelManagerEnd, PreFailedShowsTheWordAfterOneSecondAndTheOfferAfterThree) {
    LevelWorld world;
    ASSERT_TRUE(world.StartLevel(1));
    auto* word = Platform::GameObject::Create("FailedWord");
    word->SetActive(false);
    world.controller->FailedWord = word;
    world.controller->levelData->limit = 0;
    world.controller->CheckWinLose();
    // The waits add up to 0.9, 1.1, 2.9 and 3.1 s, which puts a check just before and just after
    // both the 1 s and the 3 s mark.
    world.engine.RunFor(0.9);
    EXPECT_FALSE(word->activeSelf());
    world.engine.RunFor(0.2);
    EXPECT_TRUE(word->activeSelf());
    world.engine.RunFor(1.8);
    EXPECT_EQ(world.services->preFailedOpened, 0);
    world.engine.RunFor(0.2);
    EXPECT_EQ(world.services->preFailedOpened, 1);
    // Opening the offer does not change the state: the controller stays in PreFailed.
    EXPECT_EQ(world.controller->gameStatus(), GameState::PreFailed);
}

TEST(LevelManagerEnd, AWonLevelEntersWinOnceTheBoardSettles) {
    LevelWorld world;
    ASSERT_TRUE(world.StartLevel(1));
    int wins = 0;
    int id = LevelManager::OnWin.Subscribe([&] { ++wins; });
    // Exactly star1, the lowest score that wins once the target is reached.
    LevelManager::Score = 100;
    SwitchTarget::totalReached = true;
    world.controller->CheckWinLose();
    // Nothing is moving on the board, so the pre-win state passes within 0.1 s and OnWin fires
    // once.
    world.engine.RunFor(0.1);
    EXPECT_EQ(world.controller->gameStatus(), GameState::Win);
    EXPECT_EQ(wins, 1);
    LevelManager::OnWin.Unsubscribe(id);
}

struct MoveCase {
    const char* name;
    bool freeMove;
    int limitAfter;
    int moveIDAfter;
};

class SpendMoveTest : public testing::TestWithParam<MoveCase> {};

// ActivatedBoost arms a boost when given one and returns the armed one when called without an
// argument. Both cases must end with none armed.
TEST_P(SpendMoveTest, Spends) {
    const auto& c = GetParam();
    LevelWorld world;
    ASSERT_TRUE(world.StartLevel(1));
    auto* icon =
        Platform::GameObject::Create("Boost")->AddComponent<Scripts::Level::BoostIconBase>();
    icon->type = Scripts::Level::BoostType::FreeMove;
    if (c.freeMove) world.controller->ActivatedBoost(icon);
    world.controller->SpendMove();
    EXPECT_EQ(world.controller->levelData->limit, c.limitAfter);
    EXPECT_EQ(world.controller->moveID, c.moveIDAfter);
    EXPECT_EQ(world.controller->ActivatedBoost(), nullptr);
}

// Level 1 starts with 10 moves. A plain move leaves 9 and raises `moveID` to 1, while a free move
// spends the boost and leaves both the limit and `moveID` as they were.
INSTANTIATE_TEST_SUITE_P(Cases, SpendMoveTest,
                         testing::Values(MoveCase{"Plain", false, 9, 1},
                                         MoveCase{"FreeMoveIsSpentInstead", true, 10, 0}),
                         [](const testing::TestParamInfo<MoveCase>& info) {
                             return info.param.name;
                         });

TEST(LevelManagerTime, ATimeLevelSpendsOneSecondPerSecondOnlyWhilePlaying) {
    LevelWorld world;
    ASSERT_TRUE(world.StartLevel(3));
    auto* controller = world.controller;
    ASSERT_EQ(controller->levelData->limit, 30);
    // Called directly instead of waiting for the clock, so each call stands for exactly one
    // second.
    controller->SpendSecond();
    EXPECT_EQ(controller->levelData->limit, 29);
    controller->gameStatus(GameState::Pause);
    // During a pause the call has no effect, so the limit stays at 29.
    controller->SpendSecond();
    EXPECT_EQ(controller->levelData->limit, 29);
    controller->gameStatus(GameState::Playing);
    controller->levelData->limit = 1;
    // Taking the last second runs the win and loss check in the same call; with no target reached,
    // the level fails at once.
    controller->SpendSecond();
    EXPECT_EQ(controller->gameStatus(), GameState::PreFailed);
}

TEST(LevelManagerTime, TheLastSecondWaitsWhileDragIsBlocked) {
    LevelWorld world;
    ASSERT_TRUE(world.StartLevel(3));
    auto* controller = world.controller;
    controller->levelData->limit = 1;
    // A blocked drag means the board may still be working on a move, and that move could yet
    // decide the level. The second is taken and the limit reaches 0, but the loss has to wait.
    controller->DragBlocked(true);
    controller->SpendSecond();
    EXPECT_EQ(controller->levelData->limit, 0);
    EXPECT_EQ(controller->gameStatus(), GameState::Playing);
}

// Both times count from the first block. `moveMeanwhile` raises the move number while the block is
// held.
struct DragCase {
    const char* name;
    double reblockAt;  // < 0: no second block
    bool moveMeanwhile;
    double checkAt;
    bool blocked;
};

class DragBlockTest : public testing::TestWithParam<DragCase> {};

TEST_P(DragBlockTest, Expires) {
    const auto& c = GetParam();
    LevelWorld world;
    ASSERT_TRUE(world.StartLevel(1));
    auto* controller = world.controller;
    controller->DragBlocked(true);
    double at = 0.0;
    if (c.reblockAt >= 0.0) {
        world.engine.RunFor(c.reblockAt);
        at = c.reblockAt;
        controller->DragBlocked(true);
    }
    // Stands for a move made during the block. The expiry belongs to the move in which it was
    // started, so it must not release a block once the number has changed.
    if (c.moveMeanwhile) ++controller->moveID;
    // Runs the time that remains after the second block: for a check at 4.5 with the second block
    // at 2.0, that is 2.5 s.
    world.engine.RunFor(c.checkAt - at);
    EXPECT_EQ(controller->DragBlocked(), c.blocked);
}

// A block lasts 3 s. Set again at 2.0, it no longer ends at 3.0 but at 5.0, so it is still held at
// 4.5 and gone at 5.1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DragBlockTest,
    testing::Values(DragCase{"HeldBeforeThreeSeconds", -1, false, 2.9, true},
                    DragCase{"EndsAfterThreeSeconds", -1, false, 3.1, false},
                    DragCase{"SettingAgainRestartsTheExpiry", 2.0, false, 4.5, true},
                    DragCase{"RestartedBlockEndsThreeSecondsLater", 2.0, false, 5.1, false},
                    DragCase{"AMoveMeanwhileKeepsTheBlock", -1, true, 3.5, true}),
    [](const testing::TestParamInfo<DragCase>& info) { return info.param.name; });

struct RateCase {
    const char* name;
    int every;
    int started;
    int rated;
    int prompts;
};

class RatePromptTest : public testing::TestWithParam<RateCase> {};

TEST_P(RatePromptTest, OpensOnTheMap) {
    const auto& c = GetParam();
    LevelWorld world;
    world.services->rateEvery = c.every;
    auto* controller = world.MakeController();
    world.engine.RunFrame();
    // The counter of started levels is set directly and the map entered again by hand, which saves
    // playing that many levels.
    CrosssceneData::passLevelCounter = c.started;
    PlayerPrefs::SetInt("Rated", c.rated);
    controller->gameStatus(GameState::Map);
    EXPECT_EQ(world.services->ratePrompts, c.prompts);
}

// The prompt comes when the counter is a multiple of `every`: 3 and 6 ask, 4 does not. Zero is a
// multiple as well, but no level has been started then, so it must not ask. An `every` of 0
// switches the prompt off.
INSTANTIATE_TEST_SUITE_P(
    Cases, RatePromptTest,
    testing::Values(RateCase{"ThirdLevel", 3, 3, 0, 1}, RateCase{"SixthLevel", 3, 6, 0, 1},
                    RateCase{"FourthLevel", 3, 4, 0, 0}, RateCase{"AlreadyRated", 3, 3, 1, 0},
                    RateCase{"NoLevelYet", 3, 0, 0, 0}, RateCase{"NeverAsked", 0, 3, 0, 0}),
    [](const testing::TestParamInfo<RateCase>& info) { return info.param.name; });

// Neither creating the controller nor its first frame may write to the stored stars, or the
// player's progress would be lost at each start.
TEST(LevelManagerStart, CreatingTheControllerKeepsTheStoredStars) {
    LevelWorld world;
    PlayerPrefs::SetInt("Level.001.StarsCount", 3);
    world.MakeController();
    world.engine.RunFrame();
    EXPECT_EQ(PlayerPrefs::GetInt("Level.001.StarsCount"), 3);
}

// A level in play with a boost button of each kind the touch handling knows.
class TouchTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(world.StartLevel(1));
        controller = world.controller;
        // Subscribed after the level has started, so `touches` counts just the presses made by the
        // test.
        startPlay = LevelManager::OnStartPlay.Subscribe([this] { ++touches; });
    }
    // The handler captures `this` and the event is static, so it must be removed before the
    // fixture is destroyed.
    void TearDown() override { LevelManager::OnStartPlay.Unsubscribe(startPlay); }

    Scripts::Level::BoostIconBase* Arm(Scripts::Level::BoostType type) {
        auto* icon =
            Platform::GameObject::Create("Boost")->AddComponent<Scripts::Level::BoostIconBase>();
        icon->type = type;
        // Arming can already use the boost up, as extra moves do, so the returned icon need not
        // still be the active one.
        controller->ActivatedBoost(icon);
        return icon;
    }

    LevelWorld world;
    LevelManager* controller = nullptr;
    int touches = 0;
    int startPlay = -1;
};

TEST_F(TouchTest, APressOnAnItemStartsItsDragAndTheReleaseEndsIt) {
    auto* item = world.ItemAt(2, 3);
    world.Press(2, 3);
    EXPECT_TRUE(item->dragThis);
    EXPECT_EQ(controller->lastTouchedItem.Get(), item);
    EXPECT_EQ(touches, 1);
    world.Release();
    EXPECT_FALSE(item->dragThis);
}

TEST_F(TouchTest, ATouchWhileDragIsBlockedOrOutsidePlayIsIgnored) {
    auto* item = world.ItemAt(2, 3);
    controller->DragBlocked(true);
    world.Press(2, 3);
    world.Release();
    // The block is lifted before the pause, so the second press is refused because of the state
    // alone. One press would not tell the two reasons apart.
    controller->DragBlocked(false);
    controller->gameStatus(GameState::Pause);
    world.Press(2, 3);
    EXPECT_FALSE(item->dragThis);
    EXPECT_EQ(touches, 0);
}

TEST_F(TouchTest, AnArmedBombDestroysTheTouchedItemAndAsksForMatches) {
    // Held through a Ref because the item may be destroyed by the bomb. The check below accepts
    // either a dead item or one that no longer has a square.
    Platform::Ref<Scripts::Items::Item> item = world.ItemAt(2, 3);
    Arm(Scripts::Level::BoostType::Bomb);
    world.Press(2, 3);
    EXPECT_EQ(controller->ActivatedBoost(), nullptr);  // spent
    EXPECT_FALSE(static_cast<bool>(item) && item->square);
    // Waits past the delay so that the match search has begun before the board is asked whether it
    // has settled.
    world.engine.RunFor(0.25);  // FindMatchDelay: 0.2 s
    EXPECT_TRUE(world.RunUntilSettled());
    EXPECT_EQ(world.turnEnds, 1);
    // The bomb ends a turn but does not count as a move, so `turnEnds` is 1 and `moveID` stays 0.
    EXPECT_EQ(controller->moveID, 0);
}

TEST_F(TouchTest, ExtraMovesAddFiveMovesAndAreSpentAtOnce) {
    Arm(Scripts::Level::BoostType::ExtraMoves);
    // The 10 moves of level 1 plus five. This boost works when it is armed and needs no touch on
    // the board.
    EXPECT_EQ(controller->levelData->limit, 15);
    EXPECT_EQ(controller->ActivatedBoost(), nullptr);
}

TEST(LevelManagerViews, MapAndLevelViewsSwitchObjectsAndCamera) {
    LevelWorld world;
    auto* controller = world.MakeController();
    auto* map = Platform::GameObject::Create("LevelsMap");
    auto* level = Platform::GameObject::Create("Level");
    // Both objects are assigned before the first frame, because entering the map in that frame is
    // what shows one and hides the other.
    controller->LevelsMap = map;
    controller->Level = level;
    world.engine.RunFrame();
    EXPECT_TRUE(map->activeSelf());
    EXPECT_FALSE(level->activeSelf());
    EXPECT_FLOAT_EQ(controller->CameraSize(), 5.3f);
    // Passing false shows the level instead: the two objects swap and the camera size goes from
    // 5.3 to 4.0.
    controller->EnableMap(false);
    EXPECT_FALSE(map->activeSelf());
    EXPECT_TRUE(level->activeSelf());
    EXPECT_FLOAT_EQ(controller->CameraSize(), 4.0f);
    EXPECT_FLOAT_EQ(controller->transform()->position().z, -10.0f);
}

}  // namespace
}  // namespace Toffola::Tests

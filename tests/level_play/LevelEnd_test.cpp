/*
 * Plays a level to its end on a virtual clock and checks what the end does to the board, the
 * stored progress and the account record. A run starts through Start, which also wraps the item
 * factory, and then wins or loses by a scripted move or by setting the state directly.
 * LocalAccountRecord collects the saves, so the tests can compare both the final values and the
 * order of booking. Score, the trail counters and the events are static, so tests reset or
 * unsubscribe them. Later cases cover stars, the score bar, continuing after a failure and giving
 * up.
 */
#include <gtest/gtest.h>

#include <map>

#include "board/FieldBoard.h"
#include "board/ILongDestroyable.h"
#include "board/LevelData.h"
#include "level_play/CrosssceneData.h"
#include "level_play/LevelEnd.h"
#include "level_play/LevelEndServices.h"
#include "level_play/LevelManager.h"
#include "level_play/LocalAccountRecord.h"
#include "level_play/ProgressBarScript.h"
#include "level_play/WinTrail.h"
#include "matching/ItemTimeBomb.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/level_play/support/TargetWorld.h"

namespace Toffola::Tests {
namespace {

using Platform::PlayerPrefs;
using Scripts::Items::ItemsTypes;
using Scripts::Level::GameState;
using Scripts::Level::LevelEnd;
using Scripts::Level::LevelManager;
using Scripts::Level::LocalAccountRecord;

// The thresholds matter below: 600 points pass star3, while 150, 320 and 400 fall between two
// stars.
constexpr int kMovesLevel = 10;  // Stars, MOVES, star1 100, star2 300, star3 500
constexpr int kTimeLevel = 9;    // Stars, TIME

// A level run whose end books into a local account record; trails and striped items made are
// counted.
class LevelEndTest : public testing::Test {
  protected:
    void SetUp() override {
        // The two trail members are static, so they outlive the fixture object that gtest builds
        // for each test. Without this reset, one test's trails would count in the next.
        trails = 0;
        trailObjects.clear();
        Platform::Templates::Register("Tests/WinTrail", [](Platform::GameObject* parent) {
            ++trails;
            auto* go = Platform::GameObject::Create("WinTrail", parent);
            // Keeping a reference lets a test reach the trail's component and its target while the
            // trail is still flying.
            trailObjects.emplace_back(go);
            return go;
        });
        auto* controller = t.world.MakeController();
        // The services and the fixture share one record, so whatever the level end books can be
        // read straight from `record`.
        services = std::make_shared<Scripts::Level::LevelEndServices>(record);
        controller->services = services;
        controller->winTrail = "Tests/WinTrail";
        // This flag is static as well. Clearing it first makes a later true value proof that this
        // run set it.
        Scripts::Level::CrosssceneData::win = false;
    }

    void Start(int level) {
        ASSERT_TRUE(t.StartLevel(level));
        // The original factory is copied into the wrapper, which counts the type and then passes
        // the call on unchanged. The wrapper goes in after StartLevel, so items made while the
        // level was being set up are not counted.
        c = t.controller();
        // Striped items made on the board, counted by kind.
        auto factory = t.controller()->context->genItem;
        t.controller()->context->genItem = [this, factory](auto& square, bool falling,
                                                           ItemsTypes type, int color) {
            ++made[type];
            return factory(square, falling, type, color);
        };
    }

    // A winning move: the score is above star3 when the turn ends.
    void WinningMove(int score = 600) {
        // AddScore adds to the static score, so the score is zeroed first. The points are given
        // before the move, so with the default 600 the turn end already finds a score above star3
        // (500) and the level counts as won.
        LevelManager::Score = 0;
        c->AddScore(score);
        t.world.Move({{0, 2}, {1, 2}, {2, 2}});
    }

    // Starts `level` with `limit` left and makes the winning move: true once the level end runs.
    bool WinWithMovesLeft(int level, int limit) {
        Start(level);
        c->levelData->limit = limit;
        WinningMove();
        return t.world.engine.RunUntil(
            [this] { return c->gameStatus() == GameState::PreWinAnimations; }, 5.0);
    }

    // Also returns false when the time runs out, so a level end that gets stuck fails the test
    // instead of hanging it.
    bool RunUntilWin(double seconds = 30.0) {
        return t.world.engine.RunUntil([this] { return c->gameStatus() == GameState::Win; },
                                       seconds);
    }

    int Striped() const {
        // Uses find because operator[] would insert an entry and cannot be called in a const
        // method. A type that was not made counts as 0.
        auto count = [this](ItemsTypes type) {
            auto it = made.find(type);
            return it == made.end() ? 0 : it->second;
        };
        return count(ItemsTypes::VERTICAL_STRIPED) + count(ItemsTypes::HORIZONTAL_STRIPED);
    }

    TargetWorld t;
    std::shared_ptr<LocalAccountRecord> record = std::make_shared<LocalAccountRecord>();
    std::shared_ptr<Scripts::Level::LevelEndServices> services;
    LevelManager* c = nullptr;
    static inline int trails = 0;
    static inline std::vector<Platform::Ref<Platform::GameObject>> trailObjects;
    // Filled by the wrapped factory from Start, so it stays empty until a level has been started.
    std::map<ItemsTypes, int> made;
};

// `limitBeforeMove` still includes the winning move. `trails` is the expected number of trails and
// also of striped items, as each trail makes one when its target is still there.
struct LeftOverCase {
    const char* name;
    int level;
    int limitBeforeMove;
    int trails;
};

class LeftOverTest : public LevelEndTest, public testing::WithParamInterface<LeftOverCase> {};

// Checks the finished level end from four sides: trails sent, striped items made, a counter run
// down to 0 and a board without extra items. The counter must reach 0 even when more moves were
// left than trails were sent, as with 8 moves and 5 trails.
TEST_P(LeftOverTest, LeftOverMovesTurnIntoStripedItemsThatGoOff) {
    const auto& p = GetParam();
    ASSERT_TRUE(WinWithMovesLeft(p.level, p.limitBeforeMove));
    ASSERT_TRUE(RunUntilWin());
    EXPECT_EQ(trails, p.trails);
    EXPECT_EQ(Striped(), p.trails);
    EXPECT_EQ(c->levelData->limit, 0);
    // Every striped item went off: none is left on the board.
    EXPECT_TRUE(c->field()->GetAllExtaItems().empty());
    EXPECT_TRUE(Scripts::Level::CrosssceneData::win);
}

// On the moves level the winning move takes one off, and the rest is capped at five: 9 gives 8 and
// so 5 trails, 4 gives 3, and 1 gives 0. The time level gives five with 30 on the counter.
INSTANTIATE_TEST_SUITE_P(Limits, LeftOverTest,
                         testing::Values(LeftOverCase{"EightMovesLeftGiveFive", kMovesLevel, 9, 5},
                                         LeftOverCase{"ThreeMovesLeftGiveThree", kMovesLevel, 4, 3},
                                         LeftOverCase{"NoMoveLeftGivesNone", kMovesLevel, 1, 0},
                                         LeftOverCase{"ATimeLevelAlwaysGivesFive", kTimeLevel, 30,
                                                      5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelEndTest, TrailsLeaveAThirdOfASecondApartAndRunTheCounterDown) {
    ASSERT_TRUE(WinWithMovesLeft(kMovesLevel, 9));
    // The first trail leaves as the pre-win state is entered, without a delay. The second is out
    // 0.32 s later.
    EXPECT_EQ(trails, 1);
    t.world.engine.RunFor(0.32);
    EXPECT_EQ(trails, 2);
    EXPECT_EQ(c->levelData->limit, 8);  // nothing has arrived yet
    t.world.engine.RunFor(0.3);
    EXPECT_LT(c->levelData->limit, 8);
    // Emptying the list makes the next save the mark of the booking, since starting the run has
    // already written saves. From that moment the status must still be pre-win after 2.9 s and be
    // Win by 3.1 s.
    record->saves.clear();
    // The result is booked only after the board has settled, then the banner waits 3 s.
    ASSERT_TRUE(t.world.engine.RunUntil([this] { return !record->saves.empty(); }, 30.0));
    EXPECT_EQ(c->gameStatus(), GameState::PreWinAnimations);
    t.world.engine.RunFor(2.9);
    EXPECT_EQ(c->gameStatus(), GameState::PreWinAnimations);
    t.world.engine.RunFor(0.2);
    EXPECT_EQ(c->gameStatus(), GameState::Win);
}

// Something still being destroyed (a multicolour's paced clearing, a marmalade's flies) when
// the last cascade ends: the result is booked only once it is over, so no score comes after it.
class LingeringDestruction : public Scripts::Items::ILongDestroyable {
  public:
    // The test flips this by hand. Until then the object reports that it is unfinished, which is
    // what holds the level end back.
    bool done = false;
    void SecondPartDestroyAnimation(std::function<void()> callback) override {
        // There is no animation to play, so the callback runs at once and whoever waits for it can
        // go on.
        if (callback) callback();
    }
    bool CanBeStarted() override { return !done; }
    bool IsAnimationFinished() override { return done; }
    int GetPriority() override { return 0; }
};

TEST_F(LevelEndTest, TheResultIsBookedOnlyOnceNothingIsBeingDestroyed) {
    // A limit of 1 is used up by the winning move, so no trails fly and the lingering object is
    // what delays the booking.
    ASSERT_TRUE(WinWithMovesLeft(kMovesLevel, 1));
    LingeringDestruction lingering;
    auto* owner = Platform::GameObject::Create("Lingering");
    c->field()->AddLongDestroyable(owner, lingering);
    record->saves.clear();
    // Eight seconds is well beyond the 3 s banner wait, so an end that ignored the unfinished
    // destruction would have booked and reached Win by now.
    t.world.engine.RunFor(8.0);
    EXPECT_TRUE(record->saves.empty()) << "booked while an item was still being destroyed";
    EXPECT_EQ(c->gameStatus(), GameState::PreWinAnimations);
    lingering.done = true;
    ASSERT_TRUE(RunUntilWin());
    EXPECT_FALSE(record->saves.empty());
}

// Destroys the target of the first trail in flight. That trail makes no striped item, so five
// trails give four, but the counter must still run down and the level must still reach Win.
TEST_F(LevelEndTest, ATrailWhoseItemVanishedStillRunsTheCounterDown) {
    ASSERT_TRUE(WinWithMovesLeft(kMovesLevel, 9));
    ASSERT_EQ(trailObjects.size(), 1u);
    auto* trail = trailObjects[0]->GetComponent<Scripts::Level::WinTrail>();
    ASSERT_NE(trail, nullptr);
    auto* item = trail->target() ? trail->target()->GetComponent<TestItem>() : nullptr;
    ASSERT_NE(item, nullptr);
    item->DestroyItem();
    t.world.engine.RunFor(0.5);
    EXPECT_EQ(c->levelData->limit, 7);  // the first two have arrived
    ASSERT_TRUE(RunUntilWin());
    EXPECT_EQ(trails, 5);
    EXPECT_EQ(Striped(), 4);
}

TEST_F(LevelEndTest, TheFirstWinOfTheFrontierBooksInOrderWithThreeSaves) {
    // Deaths equals the number of the level played, and that makes this win a frontier win: it
    // rises from 10 to 11 and the coin and gem rewards are paid. ReplayTest uses 30 for the same
    // level and gets neither.
    record->user = {.Deaths = kMovesLevel, .Coins = 7, .Score = 2, .Kills = 50};
    auto* coins = Platform::GameObject::Create("EarnCoin");
    // Starts hidden, so finding it active after the win shows that the reward switched it on.
    coins->SetActive(false);
    Start(kMovesLevel);
    c->EarnCoin = coins;
    record->saves.clear();  // the start of the run saves too
    WinningMove();
    ASSERT_TRUE(RunUntilWin());

    EXPECT_EQ(record->user.Deaths, kMovesLevel + 1);
    // 7 coins plus a reward of 10.
    EXPECT_EQ(record->user.Coins, 17);
    EXPECT_EQ(record->user.Score, 7);  // five gems
    EXPECT_TRUE(coins->activeSelf());
    // Read after the win because the score can grow past the 600 given. The checks below are
    // therefore relative to the final score.
    const int score = LevelManager::Score;
    ASSERT_GE(score, 600);
    EXPECT_EQ(record->user.Kills, 50 + score + score);
    EXPECT_EQ(PlayerPrefs::GetInt("Score10"), score);
    EXPECT_EQ(PlayerPrefs::GetInt("Level.010.StarsCount"), 3);

    // Each entry keeps the record as it stood at that call, which exposes the order of booking:
    // progress and coins first, then the score added twice to Kills with a save after each. With a
    // final score of 600, Kills would read 50, then 650, then 1250.
    ASSERT_EQ(record->saves.size(), 4u);
    const auto& s = record->saves;
    EXPECT_EQ(s[0].call, "SaveData");
    EXPECT_EQ(s[0].record.Deaths, kMovesLevel + 1);
    EXPECT_EQ(s[0].record.Coins, 17);
    EXPECT_EQ(s[0].record.Kills, 50);
    EXPECT_EQ(s[1].call, "SaveNewCoins");
    EXPECT_EQ(s[2].call, "SaveData");
    EXPECT_EQ(s[2].record.Kills, 50 + score);
    EXPECT_EQ(s[3].call, "SaveData");
    EXPECT_EQ(s[3].record.Kills, 50 + 2 * score);
    EXPECT_TRUE(t.log.Contains("level++"));
    EXPECT_TRUE(t.log.Contains("score++"));
}

// --- Booking a replayed level --------------------------------------------------------------------

struct ReplayCase {
    // `killsAdded` and `saves` go together: a score that beats the stored best is added twice with
    // two saves, while a lower score adds the old best once with one save.
    const char* name;
    int score;
    int storedBest;   // 0: none stored
    int storedStars;  // 0: none stored
    int bestAfter;
    int starsAfter;
    int killsAdded;
    int saves;
};

class ReplayTest : public LevelEndTest, public testing::WithParamInterface<ReplayCase> {};

TEST_P(ReplayTest, BooksOnlyWhatIsBetterAndNoFrontierReward) {
    const auto& p = GetParam();
    record->user = {.Deaths = 30, .Coins = 7, .Score = 2, .Kills = 1000};
    // A 0 in the case leaves the key unset, so the booking meets a level without a stored result.
    if (p.storedBest) PlayerPrefs::SetInt("Score10", p.storedBest);
    if (p.storedStars) PlayerPrefs::SetInt("Level.010.StarsCount", p.storedStars);
    Start(kMovesLevel);
    record->saves.clear();
    // Score and stars are both cleared so that AddScore works out the stars from this case's score
    // alone. BookResult is then called directly, without playing a win, so the saves counted come
    // from the booking.
    LevelManager::Score = 0;
    c->stars = 0;
    c->AddScore(p.score);
    LevelEnd::BookResult(*c, record.get());

    EXPECT_EQ(record->user.Deaths, 30);
    EXPECT_EQ(record->user.Coins, 7);
    EXPECT_EQ(record->user.Score, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Score10"), p.bestAfter);
    EXPECT_EQ(PlayerPrefs::GetInt("Level.010.StarsCount"), p.starsAfter);
    EXPECT_EQ(record->user.Kills, 1000 + p.killsAdded);
    EXPECT_EQ(static_cast<int>(record->saves.size()), p.saves);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, ReplayTest,
    testing::Values(
        // A lower score: the best stays; Kills grows by the best score all the same.
        ReplayCase{"LowerScoreKeepsTheBest", 350, 800, 3, 800, 3, 800, 1},
        // A new best is added once when beaten and once more as the best.
        ReplayCase{"NewBestCountsTwice", 400, 300, 1, 400, 2, 800, 2},
        // Between star1 and star2: one star, unless more were stored before.
        ReplayCase{"OneStarStored", 150, 0, 0, 150, 1, 300, 2},
        ReplayCase{"MoreStarsStoredBefore", 150, 0, 2, 150, 2, 300, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// With the account signed out, the local preferences are still written and no save is made. 320
// lies between star2 (300) and star3 (500), hence two stars.
TEST_F(LevelEndTest, AGuestWithoutRecordStillStoresBestScoreAndStars) {
    record->signedIn = false;
    Start(kMovesLevel);
    c->AddScore(320);
    LevelEnd::BookResult(*c, record.get());
    EXPECT_EQ(PlayerPrefs::GetInt("Score10"), 320);
    EXPECT_EQ(PlayerPrefs::GetInt("Level.010.StarsCount"), 2);
    EXPECT_TRUE(record->saves.empty());
}

// --- Stars -------------------------------------------------------------------------------------

TEST_F(LevelEndTest, StarsFollowTheThresholdsAndNeverGoDown) {
    Start(kMovesLevel);
    // Pairs of points gained and stars expected. The gains add up to 50, 99, 100, 299, 300, 499,
    // 500 and 5500, so each threshold is tested one point below and exactly on it.
    const std::vector<std::pair<int, int>> gains{{50, 0}, {49, 0},  {1, 1}, {199, 1},
                                                 {1, 2},  {199, 2}, {1, 3}, {5000, 3}};
    for (auto [gain, stars] : gains) {
        c->AddScore(gain);
        EXPECT_EQ(c->stars, stars) << "at score " << LevelManager::Score;
    }
    LevelManager::Score = 0;  // a lower score never takes a star back
    c->AddScore(1);
    EXPECT_EQ(c->stars, 3);
}

// --- The score bar -------------------------------------------------------------------------------

TEST_F(LevelEndTest, TheScoreBarFillsTowardTheThirdStarAndLightsItsMarks) {
    auto* go = Platform::GameObject::Create("ScoreBar");
    auto* bar = go->AddComponent<Scripts::Level::ProgressBarScript>();
    // With a width of 500, equal to star3, a mark's position in units is the same number as its
    // threshold.
    bar->width = 500.0f;
    for (std::size_t i = 0; i < 3; ++i) {
        bar->starMarks[i] = Platform::GameObject::Create("Star", go);
        bar->litMarks[i] = Platform::GameObject::Create("Lit", bar->starMarks[i].Get());
    }
    // The marks are already placed after the level starts, although the test itself calls InitBar
    // only at the end.
    Start(kMovesLevel);
    const auto at = bar->MarkPositions();
    EXPECT_FLOAT_EQ(at[0], 100.0f);  // 100 / 500 of the bar
    EXPECT_FLOAT_EQ(at[1], 300.0f);
    EXPECT_FLOAT_EQ(at[2], 500.0f);
    EXPECT_FLOAT_EQ(bar->starMarks[1]->transform()->localPosition().x, 300.0f);
    EXPECT_FALSE(bar->litMarks[0]->activeSelf());

    c->AddScore(150);
    t.world.engine.RunFrame();
    // 150 of 500 points fill 0.3 of the bar, and 150 is past star1 but short of star2. After the
    // next gain the score is 1150, and the fill must stop at 1.
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.3f);
    EXPECT_TRUE(bar->litMarks[0]->activeSelf());
    EXPECT_FALSE(bar->litMarks[1]->activeSelf());
    c->AddScore(1000);
    t.world.engine.RunFrame();
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
    EXPECT_TRUE(bar->litMarks[2]->activeSelf());
    // A level without star thresholds has no marks to show (and no fill).
    c->levelData->star1 = c->levelData->star2 = c->levelData->star3 = 0;
    // The bar has to be set up again to take the changed thresholds. With star3 at 0 there is
    // nothing to divide the score by, so the marks are hidden.
    bar->InitBar();
    for (const auto& mark : bar->starMarks)
        EXPECT_FALSE(mark->activeSelf());
}

// --- The losing side -----------------------------------------------------------------------------

struct ContinueCase {
    const char* name;
    int level;
    bool timeBomb;
    int limitAdded;
};

class ContinueTest : public LevelEndTest, public testing::WithParamInterface<ContinueCase> {};

// Puts a time bomb in place of the item at (col, row) of the active field.
Scripts::Items::itemTimeBomb* PlaceBomb(LevelManager& c, int col, int row) {
    auto* square = c.GetSquare(col, row);
    // The old item goes first, as a square holds one item.
    if (auto* old = square->Item()) Platform::Object::Destroy(old->gameObject());
    auto* go = Platform::GameObject::Create("TimeBomb", square->gameObject());
    auto* bomb = go->AddComponent<Scripts::Items::itemTimeBomb>();
    bomb->SetCurrentType(ItemsTypes::TimeBomb);
    bomb->field = square->GetField();
    // The link is made in both directions: the bomb knows its square and the square its item.
    bomb->SetSquare(square);
    square->SetItem(bomb);
    return bomb;
}

TEST_P(ContinueTest, ContinuingAddsTheExtraLimitAndGivesTheBombsFiveTurns) {
    const auto& p = GetParam();
    Start(p.level);
    auto* bomb = PlaceBomb(*c, 2, 4);
    t.world.engine.RunFrame();  // the bomb arms itself with the field's timer
    // Read after the frame in which the bomb arms itself; before that, it would not yet hold the
    // field's value.
    const int timer = bomb->timer;
    c->levelData->limit = 0;
    // The failed state is set by hand instead of playing up to a loss. With the limit at 0, the
    // value afterwards is exactly what continuing added.
    c->gameStatus(p.timeBomb ? GameState::BombFailed : GameState::PreFailed);
    LevelEnd::ContinueAfterFailure(*c, p.timeBomb);
    EXPECT_EQ(c->levelData->limit, p.limitAdded);
    EXPECT_EQ(bomb->timer, timer + 5);
    EXPECT_EQ(c->gameStatus(), GameState::Playing);
}

// A bomb failure adds nothing to the limit, because moves were not what ran out. The bomb gets its
// five extra turns in all three cases.
INSTANTIATE_TEST_SUITE_P(Failures, ContinueTest,
                         testing::Values(ContinueCase{"MovesLevel", kMovesLevel, false, 5},
                                         ContinueCase{"TimeLevel", kTimeLevel, false, 30},
                                         ContinueCase{"AfterATimeBomb", kMovesLevel, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelEndTest, GivingUpEndsInGameOverWithoutBooking) {
    Start(kMovesLevel);
    int losses = 0;
    const int id = LevelManager::OnLose.Subscribe([&] { ++losses; });
    record->saves.clear();
    // The single move left is spent on a match that does not win, so the run ends in PreFailed and
    // waits there for a decision.
    c->levelData->limit = 1;
    t.world.Move({{0, 2}, {1, 2}, {2, 2}});
    ASSERT_TRUE(t.world.RunUntilSettled());
    EXPECT_EQ(c->gameStatus(), GameState::PreFailed);
    LevelEnd::GiveUp(*c);
    EXPECT_EQ(c->gameStatus(), GameState::GameOver);
    EXPECT_EQ(losses, 1);
    EXPECT_TRUE(record->saves.empty());
    EXPECT_EQ(PlayerPrefs::GetInt("Score10"), 0);
    // The event is static and the handler holds a reference to the local `losses`, so it has to be
    // removed before the test returns.
    LevelManager::OnLose.Unsubscribe(id);
}

}  // namespace
}  // namespace Toffola::Tests

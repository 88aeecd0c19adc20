/*
 * Checks when an interstitial appears, how it holds the game clock while it loads, and which wins
 * earn one. Most tests build a map or level world with a set number of gems, click as a player
 * would, then run the world to either side of the house ad's 0.5 s latency and compare. Three
 * parameterised suites run one body over a table of cases. Wallet, clock, ads and level controller
 * are reached through statics, so a test that uses them builds its world first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level_play/LevelManager.h"
#include "monetisation/AdCardView.h"
#include "monetisation/AdManagerScriptable.h"
#include "monetisation/AdsManager.h"
#include "monetisation/AutoInterstitial.h"
#include "monetisation/InterstitialSequence.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "progress/GuestRecord.h"
#include "progress/InitScript.h"
#include "progress/MenuReference.h"
#include "tests/monetisation/support/AdsWorld.h"

namespace Toffola::Scripts::Monetisation {
namespace {

using Level::GameState;
using Platform::AdvertisingFormat;
using Platform::LogLevel;
using Platform::Time;
using Testing::LevelWithAds;
using Testing::MapWithAds;

// A time scale of zero stops scaled time while frames go on, so waits during a freeze have to
// count frames, as Real does.
bool Frozen() {
    return Time::timeScale() == 0;
}

// One purchase on a map that starts with 40 gems. `open` brings up the shop and reports whether
// its clicks worked, `buy` is the path of the button that pays, and `gemsLeft` is the balance
// right after: 28 means a price of 12, 25 a price of 15.
struct Spend {
    const char* what;
    std::function<bool(Testing::MapWorld&)> open;
    const char* buy;
    int gemsLeft;
};

// Each way of spending gems on the map, clicked as a player would.
class EveryGemSpend : public ::testing::TestWithParam<Spend> {};

// The two waits straddle the latency. About 0.3 s in, the waiting panel is up, the clock stands
// and there is no card; about 0.6 s in, the card has replaced the panel and the clock runs again
// although the ad is still open. The release comes with the ad's arrival, not with its closing.
TEST_P(EveryGemSpend, FreezesTheMapUntilItsInterstitialHasLoadedAndShowsItOnce) {
    MapWithAds map(2, 40);
    Platform::LogCapture log;
    ASSERT_TRUE(GetParam().open(map.world));
    ASSERT_TRUE(map.world.Click(GetParam().buy));
    EXPECT_EQ(Core::GuestRecord::User().Score, GetParam().gemsLeft);
    EXPECT_TRUE(map.world.Active("CanvasAds/WaitingAds"));
    EXPECT_TRUE(Frozen());
    // Compared exactly later on: a clock scaled by zero adds nothing, so the value must be
    // identical.
    const float frozenAt = Time::time();
    map.Real(0.3);
    EXPECT_TRUE(Frozen());
    EXPECT_EQ(Time::time(), frozenAt);
    EXPECT_FALSE(MapWithAds::HouseAds().cardShown());
    map.Real(0.3);  // the house ad's latency is 0.5 s
    ASSERT_TRUE(MapWithAds::HouseAds().cardShown());
    EXPECT_EQ(MapWithAds::HouseAds().cardFormat(), AdvertisingFormat::Interstitial);
    EXPECT_TRUE(map.world.Active(AdCardView::kClosePath));
    EXPECT_FALSE(map.world.Active("CanvasAds/WaitingAds"));
    EXPECT_FALSE(Frozen());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "HandleAdLoaded event received"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "HandleAdOpened event received"));
    ASSERT_TRUE(map.world.Click(AdCardView::kClosePath));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "HandleAdClosed event received"));
    // The show step a second later finds the ad used up: it does not fetch a second one.
    map.Real(3);
    EXPECT_FALSE(MapWithAds::HouseAds().cardShown());
}

INSTANTIATE_TEST_SUITE_P(
    Map, EveryGemSpend,
    ::testing::Values(Spend{"lives", [](auto& w) { return w.Click("Lifes/Plus"); },
                            "LiveShop/Image/Buttons/BuyLife", 28},
                      Spend{"boost",
                            [](auto& w) {
                                return w.TapLevel(1) && w.Click("MenuPlay/Image/Boosters/Boost3");
                            },
                            "BoostShop/Image/Buy", 25}),
    [](const auto& info) { return std::string(info.param.what); });

// Paying 12 of 30 gems leaves 18. The limit is read before the offer so that the five extra moves
// can be measured against it. Playing is checked only after the ad has ended the freeze and the
// level has run another second.
TEST(Interstitials, TheTwelveGemContinueInALevelStartsOneToo) {
    LevelWithAds run(30);
    const int limit = run.controller->levelData->limit;
    run.controller->gameStatus(GameState::PreFailed);
    ASSERT_TRUE(run.menus->Open("PreFailed"));
    run.world.RunFor(1);
    ASSERT_TRUE(run.world.Click("PreFailed/Image/Banner/Buttons/Buy", false));
    EXPECT_EQ(Core::GuestRecord::User().Score, 18);
    EXPECT_TRUE(Frozen());
    run.Real(0.6);
    EXPECT_TRUE(MapWithAds::HouseAds().cardShown());
    EXPECT_FALSE(Frozen());
    run.world.RunFor(1);
    EXPECT_EQ(run.controller->gameStatus(), GameState::Playing);
    EXPECT_EQ(run.controller->levelData->limit, limit + 5);
}

// The offer's price tag is the level's price of a continue, and that is what it charges.
TEST(Interstitials, TheContinueOfferShowsAndChargesTheLevelsPrice) {
    LevelWithAds run(30);
    // Set before the popup opens so that the tag can take it up. From 30 gems a price of 20 leaves
    // 10, while the usual 12 would leave 18 and fail the last check.
    run.controller->FailedCost = 20;
    run.controller->gameStatus(GameState::PreFailed);
    ASSERT_TRUE(run.menus->Open("PreFailed"));
    run.world.RunFor(1);
    EXPECT_EQ(run.world.Text("PreFailed/Image/Banner/Buttons/Buy/FailedPrice"), "20");
    ASSERT_TRUE(run.world.Click("PreFailed/Image/Banner/Buttons/Buy", false));
    EXPECT_EQ(Core::GuestRecord::User().Score, 10);
}

// A popup button that asks the wallet for an interstitial and loads the next scene in the same
// frame (the wallet goes with the old scene): the interstitial shows in the scene that opens.
struct SceneButton {
    const char* what;
    std::function<bool(MapWithAds&)> before;
    const char* click;
    const char* opens;
};

// Enters level 1 from the map and waits until it can be played; a level that begins in Tutorial
// counts too. The Play button asks for an interstitial of its own, so another second lets that one
// arrive and it is closed here. Left open, it would be mistaken for the one under test.
bool InLevel(MapWithAds& map) {
    if (!map.world.TapLevel(1) || !map.world.Click("MenuPlay/Image/Play")) return false;
    const bool playing = map.world.RunUntil([] {
        auto* controller = Level::LevelManager::THIS;
        return controller && (controller->gameStatus() == GameState::Playing ||
                              controller->gameStatus() == GameState::Tutorial);
    });
    map.Real(1);
    if (MapWithAds::HouseAds().cardShown()) MapWithAds::HouseAds().Close();
    return playing;
}

// Opens the popup directly through the level's menus, so no level has to be won or paused first,
// and runs a second before the caller clicks in it.
bool InLevelWithPopup(MapWithAds& map, const char* popup) {
    if (!InLevel(map)) return false;
    auto* menus = GUI::MenuReference::THIS;
    if (!menus || !menus->Open(popup)) return false;
    map.world.RunFor(1);
    return true;
}

class AButtonThatLoadsAScene : public ::testing::TestWithParam<SceneButton> {};

// No card may be up before the click, or a leftover one would satisfy the final checks. The second
// after the scene change covers the 0.5 s latency, and the clock must be running although the
// wallet that asked is gone.
TEST_P(AButtonThatLoadsAScene, ShowsItsInterstitialInTheSceneItOpens) {
    MapWithAds map(5, 40);
    ASSERT_TRUE(GetParam().before(map));
    ASSERT_FALSE(MapWithAds::HouseAds().cardShown());
    ASSERT_TRUE(map.world.Click(GetParam().click, false));
    const std::string opens = GetParam().opens;
    ASSERT_TRUE(map.world.RunUntil(
        [&] { return Platform::SceneManager::GetActiveScene().name == opens; }, 5));
    map.Real(1);
    EXPECT_TRUE(MapWithAds::HouseAds().cardShown());
    EXPECT_EQ(MapWithAds::HouseAds().cardFormat(), AdvertisingFormat::Interstitial);
    EXPECT_TRUE(map.world.Active(AdCardView::kClosePath));
    EXPECT_FALSE(Frozen());
}

INSTANTIATE_TEST_SUITE_P(
    Popups, AButtonThatLoadsAScene,
    ::testing::Values(SceneButton{"Play", [](auto& map) { return map.world.TapLevel(1); },
                                  "MenuPlay/Image/Play", "game"},
                      SceneButton{"Next",
                                  [](auto& map) { return InLevelWithPopup(map, "MenuComplete"); },
                                  "MenuComplete/Image/Next", "game"},
                      SceneButton{"BackToMap",
                                  [](auto& map) { return InLevelWithPopup(map, "Settings"); },
                                  "Settings/Image/Done", "map"}),
    [](const auto& info) { return std::string(info.param.what); });

// The components are attached while the holder is inactive, so `interstitial` is set before the
// first activation. The second turn shows that activation, not creation, brings the ad; each turn
// closes its card so that the next starts without one.
TEST(Interstitials, AnAutoInterstitialShowsOneEachTimeItsObjectBecomesActive) {
    MapWithAds map(5, 0);
    auto* holder = Platform::GameObject::Create("Offer");
    holder->SetActive(false);
    auto* sequence = holder->AddComponent<InterstitialSequence>();
    holder->AddComponent<AutoInterstitial>()->interstitial = sequence;
    for (int shown = 1; shown <= 2; ++shown) {
        holder->SetActive(true);
        EXPECT_FALSE(Frozen());  // no waiting panel of its own
        map.Real(0.6);
        EXPECT_TRUE(MapWithAds::HouseAds().cardShown()) << shown;
        MapWithAds::HouseAds().Close();
        holder->SetActive(false);
    }
}

struct NoAd {
    const char* what;
    std::function<void(Platform::LocalAdvertisingSettings&)> set;
    // The test looks 0.2 s before and after this moment: at 0.3 s and 0.7 s for 0.5, at 4.8 s and
    // 5.2 s for 5.
    double releasedAfter;  // real seconds
    LogLevel level;
    const char* logged;
};

class AnAdThatDoesNotCome : public ::testing::TestWithParam<NoAd> {};

// The purchase stands even without an ad: 40 gems less 12 leave 28, and the lives go from 2 to 5.
TEST_P(AnAdThatDoesNotCome, ReleasesTheGameAndShowsNothing) {
    MapWithAds map(2, 40);
    GetParam().set(MapWithAds::HouseAds().settings());
    Platform::LogCapture log;
    ASSERT_TRUE(map.world.Click("Lifes/Plus"));
    ASSERT_TRUE(map.world.Click("LiveShop/Image/Buttons/BuyLife"));
    EXPECT_TRUE(Frozen());
    map.Real(GetParam().releasedAfter - 0.2);
    EXPECT_TRUE(Frozen());
    map.Real(0.4);
    EXPECT_FALSE(Frozen());
    EXPECT_FALSE(map.world.Active("CanvasAds/WaitingAds"));
    EXPECT_TRUE(log.Contains(GetParam().level, GetParam().logged));
    // The game goes on; the one request again of the show step brings nothing either.
    const float t = Time::time();
    map.Real(2);
    EXPECT_GT(Time::time(), t + 1.5f);
    EXPECT_FALSE(MapWithAds::HouseAds().cardShown());
    EXPECT_EQ(Core::GuestRecord::User().Score, 28);
    EXPECT_EQ(Core::GuestRecord::User().Life, 5);
}

// A refusal arrives after the ordinary latency, while silence is ended only by the 5 s limit,
// hence the different times and log levels.
INSTANTIATE_TEST_SUITE_P(
    Map, AnAdThatDoesNotCome,
    ::testing::Values(NoAd{"NoFill", [](auto& s) { s.forceFail = true; }, 0.5, LogLevel::Info,
                           "HandleFailedToReceiveAd event received with message: No fill"},
                      NoAd{"NeverAnswers", [](auto& s) { s.neverAnswer = true; }, 5,
                           LogLevel::Warning, "no answer within 5 s"}),
    [](const auto& info) { return std::string(info.param.what); });

// `win` refers into the manager's list, so that list must not change while the test runs. Pause
// and Playing leave the count at 0. Wins 1 to 4 are counted but find the slot empty and log
// nothing above Info. With the slot filled, the count carries on from there: wins 5 to 8 give
// false, true, false, true, an ad at each multiple of 2.
TEST(AdManager, AWinEventEverySecondWinDoesNothingWithTheEmptySlotAndShowsOnceFilled) {
    LevelWithAds run(0);
    AdsManager* ads = AdsManager::THIS;
    ASSERT_EQ(ads->adsEvents.size(), 1u);  // the shipped record: Win, SdkInterstitial, every 2
    const AdEvents& win = ads->adsEvents[0];
    Platform::LogCapture log;
    // The level controller reports every state it enters.
    run.controller->gameStatus(GameState::Pause);
    run.controller->gameStatus(GameState::Playing);
    EXPECT_EQ(win.calls, 0);
    for (int n = 1; n <= 4; ++n) {
        ads->CheckAdsEvents(GameState::Win);
        run.Real(1);
        EXPECT_EQ(win.calls, n);
        EXPECT_FALSE(MapWithAds::HouseAds().cardShown()) << n;
    }
    for (const auto& entry : log.entries())
        EXPECT_EQ(entry.level, LogLevel::Info) << entry.text;
    // Were the slot ever filled, the 2nd, 4th, ... win would show what it holds.
    ads->interstitial = ads->Sdk().CreateInterstitial("slot");
    ads->interstitial->Load();
    run.Real(1);
    std::vector<bool> shown;
    for (int n = 5; n <= 8; ++n) {
        ads->CheckAdsEvents(GameState::Win);
        shown.push_back(MapWithAds::HouseAds().cardShown());
        MapWithAds::HouseAds().Close();
        run.Real(1);  // the next one loads
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true}));
}

// Two of the seven entries survive: the first, and the second, whose numbers 7 and 3 are taken as
// enum values. The unknown event, the unknown ad type, the interval 0, the interval given as text
// and the bare string are dropped. A bad field does not spoil its neighbour: the fill rate beside
// the bad latency is still read.
TEST(AdManager, RecordEntriesThatCannotBeUsedAreLeftOutWithAWarning) {
    Platform::LogCapture log;
    const auto record = nlohmann::json::parse(R"({
        "adsEvents": [
            {"gameEvent": "Win", "adType": "SdkInterstitial", "everyLevel": 2},
            {"gameEvent": 7, "adType": 3, "everyLevel": 1},
            {"gameEvent": "Winning", "adType": "SdkInterstitial", "everyLevel": 2},
            {"gameEvent": "Win", "adType": "Popcorn", "everyLevel": 2},
            {"gameEvent": "Win", "adType": "SdkInterstitial", "everyLevel": 0},
            {"gameEvent": "Win", "adType": "SdkInterstitial", "everyLevel": "two"},
            "Win"
        ],
        "houseAds": {"latencySeconds": "soon", "fillRate": 0.5}
    })");
    const AdManagerScriptable s = AdManagerScriptable::Parse(record);
    ASSERT_EQ(s.adsEvents.size(), 2u);
    EXPECT_EQ(s.adsEvents[1].gameEvent, GameState::GameOver);
    EXPECT_EQ(s.adsEvents[1].adType, AdType::ThirdNetwork);
    EXPECT_EQ(s.houseAds.latencySeconds, 0.5);  // kept: wrong type
    EXPECT_EQ(s.houseAds.fillRate, 0.5);
    int warnings = 0;
    for (const auto& entry : log.entries())
        warnings += entry.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 6);  // five events and the latency
}

}  // namespace
}  // namespace Toffola::Scripts::Monetisation

/*
 * Drives the map's menus mostly by clicks on named objects and checks the popups, the guest record
 * and the stored preferences that result. Gems, lives and the frontier live in the static guest
 * record, while boosts, switches and daily claims live in the preferences. A test builds the
 * world, fills the record where it matters and then opens the map; after a direct change to the
 * record it runs some frames before the next tap. The daily reward also waits for a server time,
 * which the tests supply through Answer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/SoundBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/NullAudioDevice.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "progress/AnimationEventManager.h"
#include "progress/BoostShop.h"
#include "progress/DailyReward.h"
#include "progress/GuestRecord.h"
#include "progress/InitScript.h"
#include "progress/MenuReference.h"
#include "tests/progress/support/MapWorld.h"

namespace Toffola::Scripts::GUI {
namespace {

using Core::GuestRecord;
using Core::InitScript;
using Platform::PlayerPrefs;
using ::testing::Contains;
using Testing::MapWorld;
using ::testing::Not;

constexpr const char* kT0 = "2026-12-25 10:00:00";  // a Friday
constexpr const char* kMonday = "2026-12-21 10:00:00";

// Gems are kept in Score and the frontier in Deaths. The world has to be built first and the map
// opened afterwards.
void Guest(int life, int gems, int frontier = 1) {
    auto& user = GuestRecord::User();
    user.Life = life;
    user.Score = gems;
    user.Deaths = frontier;
    GuestRecord::Store();
}

// Activates a popup directly, without the button that normally leads to it.
void Open(const Platform::Ref<Platform::GameObject>& popup) {
    popup->SetActive(true);
}

TEST(Menus, TheLifeIconGrantsALifeOnTheFirstTapAfterInstallationThenEveryThird) {
    MapWorld world;
    Guest(2, 0);
    world.OpenMap();
    // The wallet sets the counter to 3 at every start: its third tap grants the first life.
    for (int tap = 1; tap <= 3; ++tap) {
        // With the counter at 3, the first two taps leave 2 lives and the third makes 3; the grant
        // puts the counter back to 3.
        ASSERT_TRUE(world.Click("Lifes/Icon"));
        EXPECT_EQ(GuestRecord::User().Life, tap < 3 ? 2 : 3) << tap;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("numm"), 3);
    // Straight after installation (no counter stored yet) the first tap grants one.
    PlayerPrefs::DeleteKey("numm");
    ASSERT_TRUE(world.Click("Lifes/Icon"));
    EXPECT_EQ(GuestRecord::User().Life, 4);
    EXPECT_EQ(PlayerPrefs::GetInt("numm"), 3);
    // Two taps after a grant are one short of the three needed, so the lives stay at 4.
    ASSERT_TRUE(world.Click("Lifes/Icon"));
    ASSERT_TRUE(world.Click("Lifes/Icon"));
    EXPECT_EQ(GuestRecord::User().Life, 4);
}

TEST(Menus, ClosingTheSettingsOnTheMapAsksToLogOut) {
    MapWorld world;
    Guest(5, 0);
    world.OpenMap();
    ASSERT_TRUE(world.Click("SettingsButton"));
    EXPECT_THAT(MapWorld::Popups(), Contains("Settings"));
    ASSERT_TRUE(world.Click("Settings/Image/Done"));
    EXPECT_THAT(MapWorld::Popups(), Not(Contains("Settings")));
    EXPECT_THAT(MapWorld::Popups(), Contains("LogOut"));
    ASSERT_TRUE(world.Click("LogOut/Image/No"));
    EXPECT_THAT(MapWorld::Popups(), Not(Contains("LogOut")));
    // Closing the settings on the map costs no life, unlike closing them inside a level.
    EXPECT_EQ(GuestRecord::User().Life, 5);
}

TEST(Menus, TheSoundAndMusicSwitchesStoreTheMixerValue) {
    MapWorld world;
    world.OpenMap();
    // A cast to a reference throws when the device is of another type, so the test stops here
    // instead of reading a wrong object.
    auto& audio = dynamic_cast<Platform::NullAudioDevice&>(world.engine().audio());
    EXPECT_EQ(audio.music(), "music_map") << "the map's tune plays";
    ASSERT_TRUE(world.Click("SettingsButton"));
    // Each pass switches one setting off and on again, so the music pass starts with the sound
    // back on. Off is stored as -80 and on as 1.
    for (const char* name : {"Sound", "Music"}) {
        const std::string path = std::string("Settings/Image/") + name;
        ASSERT_TRUE(world.Click(path));
        EXPECT_EQ(PlayerPrefs::GetInt(name), -80) << name;
        EXPECT_TRUE(world.Active(path + "/Off"));
        // The count is taken after the click on the switch, so a sound made by that click cannot
        // disturb the comparison.
        const int played = audio.oneShots();
        Platform::SoundBase::Instance->PlayOneShot("click");
        world.Frames(1);
        if (name == std::string("Sound"))
            EXPECT_EQ(audio.oneShots(), played) << "no effect sounds while the sound is off";
        else
            EXPECT_EQ(audio.music(), "") << "the tune stops while the music is off";
        ASSERT_TRUE(world.Click(path));
        EXPECT_EQ(PlayerPrefs::GetInt(name), 1) << name;
        EXPECT_FALSE(world.Active(path + "/Off"));
    }
    const int played = audio.oneShots();
    Platform::SoundBase::Instance->PlayOneShot("click");
    EXPECT_EQ(audio.oneShots(), played + 1) << "effects play again";
    EXPECT_EQ(audio.music(), "music_map") << "and plays again when it is switched on";
}

TEST(Menus, LivesAreBoughtOnlyBelowTheCapAndForTheShownPrice) {
    MapWorld world;
    Guest(5, 30);
    world.OpenMap();
    // Five lives are the cap, so the plus button opens nothing.
    ASSERT_TRUE(world.Click("Lifes/Plus"));
    EXPECT_THAT(MapWorld::Popups(), Not(Contains("LiveShop")));
    GuestRecord::User().Life = 2;
    world.Frames(2);
    ASSERT_TRUE(world.Click("Lifes/Plus"));
    ASSERT_THAT(MapWorld::Popups(), Contains("LiveShop"));
    EXPECT_EQ(world.Text("LiveShop/Image/Buttons/BuyLife/Price"), "12");
    ASSERT_TRUE(world.Click("LiveShop/Image/Buttons/BuyLife"));
    // The purchase fills the lives up to 5, from 2 here, rather than adding one; 30 gems less the
    // price of 12 leave 18.
    EXPECT_EQ(GuestRecord::User().Life, 5);
    EXPECT_EQ(GuestRecord::User().Score, 18);
    EXPECT_THAT(MapWorld::Popups(), Not(Contains("LiveShop")));
    // The game stands still until the interstitial of every gem spend has come.
    world.RunFor(1);
    // Too few gems: the gem shop opens and nothing is spent.
    GuestRecord::User().Life = 1;
    // 11 is one gem below the price, the closest amount that must be refused.
    GuestRecord::User().Score = 11;
    world.Frames(2);
    ASSERT_TRUE(world.Click("Lifes/Plus"));
    ASSERT_TRUE(world.Click("LiveShop/Image/Buttons/BuyLife"));
    EXPECT_THAT(MapWorld::Popups(), Contains("GemsShop"));
    EXPECT_EQ(GuestRecord::User().Life, 1);
    EXPECT_EQ(GuestRecord::User().Score, 11);
}

// The price charged is read from the label's text, so a change to the label changes the purchase.
// The whole text has to be a number: "12 gems" is refused although it begins with one, and the 50
// gems stay untouched.
TEST(Menus, APriceLabelThatDoesNotReadIsLoggedAndBuysNothing) {
    MapWorld world;
    Guest(1, 50);
    world.OpenMap();
    Open(MenuReference::THIS->LiveShop);
    world.Frames(1);
    MapWorld::Find("LiveShop/Image/Buttons/BuyLife/Price")->GetComponent<Platform::Text>()->text =
        "12 gems";
    ASSERT_TRUE(world.Click("LiveShop/Image/Buttons/BuyLife"));
    EXPECT_EQ(GuestRecord::User().Life, 1);
    EXPECT_EQ(GuestRecord::User().Score, 50);
    EXPECT_TRUE(world.log().Contains("Life shop: the label \"12 gems\" is not a number"));
}

TEST(Menus, TheBoostShopSellsTheShownUnitsForTheShownPrice) {
    MapWorld world;
    Guest(5, 20);
    world.OpenMap();
    auto* shop = MenuReference::THIS->BoostShop->GetComponent<BoostShop>();
    int called = 0;
    // The last two values are the units sold and the price, 3 for 15 gems here. The callback runs
    // after a completed purchase. SetBoost also brings the shop up, so no separate Open is needed.
    shop->SetBoost(
        {Level::BoostType::Stripes, nullptr, "Two striped sweets", 0, "Stripes", 0, 3, 15},
        [&] { ++called; });
    world.Frames(1);
    EXPECT_EQ(world.Text("BoostShop/Image/Count"), "x3");
    ASSERT_TRUE(world.Click("BoostShop/Image/Buy"));
    EXPECT_EQ(PlayerPrefs::GetInt("Stripes"), 3);
    EXPECT_EQ(GuestRecord::User().Score, 5);
    EXPECT_EQ(called, 1);
    EXPECT_THAT(MapWorld::Popups(), Not(Contains("BoostShop")));
    // The first purchase left 20 - 15 = 5 gems, too few for another. The units stay at 3 and the
    // callback is not run again.
    shop->SetBoost({Level::BoostType::Stripes, nullptr, "", 0, "Stripes", 0, 3, 15},
                   [&] { ++called; });
    ASSERT_TRUE(world.Click("BoostShop/Image/Buy"));  // 5 gems: to the gem shop
    EXPECT_THAT(MapWorld::Popups(), Contains("GemsShop"));
    EXPECT_EQ(PlayerPrefs::GetInt("Stripes"), 3);
    EXPECT_EQ(called, 1);
}

// The limit is inclusive: 12 gems pay for the offer, leave 0 and close it.
TEST(Menus, TheContinueFor12GemsWorksWithExactly12) {
    MapWorld world;
    Guest(5, 12);
    world.OpenMap();
    auto* offer = Platform::GameObject::Create("MenuPreGameOver");
    auto* menu = offer->AddComponent<AnimationEventManager>();
    menu->Play();
    EXPECT_EQ(GuestRecord::User().Score, 0);
    EXPECT_FALSE(offer->activeSelf());
    // The accepted offer switched itself off, so it is switched on again to show that a refused
    // one stays open behind the gem shop.
    offer->SetActive(true);
    menu->Play();  // 0 gems: the gem shop
    EXPECT_TRUE(offer->activeSelf());
    EXPECT_THAT(MapWorld::Popups(), Contains("GemsShop"));
}

TEST(Menus, TheLevelCompletePresentationRevealsStarsHalfASecondApartAndCountsTheScore) {
    // The count climbs in steps of 500 and ends on the exact score, even when the last step is
    // shorter, as from 1000 to 1250. A score of 0 still gives one step, so the label gets a value.
    EXPECT_EQ(AnimationEventManager::ScoreSteps(1250), (std::vector<int>{0, 500, 1000, 1250}));
    EXPECT_EQ(AnimationEventManager::ScoreSteps(0), std::vector<int>{0});
    MapWorld world;
    world.OpenMap();
    auto* menu = MenuReference::THIS->MenuComplete->GetComponent<AnimationEventManager>();
    // Both values are set before the popup opens, because the opening starts the presentation that
    // uses them.
    menu->shownStars = 2;
    menu->shownScore = 1250;
    Open(MenuReference::THIS->MenuComplete);
    EXPECT_FALSE(world.Active("MenuComplete/Image/Star1"));
    world.RunFor(0.32);  // the opening ends: the first star and the count start
    EXPECT_TRUE(world.Active("MenuComplete/Image/Star1"));
    EXPECT_FALSE(world.Active("MenuComplete/Image/Star2"));
    world.RunFor(0.5);
    EXPECT_TRUE(world.Active("MenuComplete/Image/Star2"));
    EXPECT_EQ(world.Text("MenuComplete/Image/Score"), "1250");
    // By now 1.82 s have passed, long enough for a third star at half-second intervals; it stays
    // hidden because shownStars is 2.
    world.RunFor(1);
    EXPECT_FALSE(world.Active("MenuComplete/Image/Star3"));
}

TEST(Menus, TheBackKeyClosesTheLevelPopupAndTheShops) {
    MapWorld world;
    Guest(5, 0);
    world.OpenMap();
    // Pointers to the references let the loop work on the menu's own entries and name the popup
    // that failed to close.
    for (auto* popup : {&MenuReference::THIS->MenuPlay, &MenuReference::THIS->GemsShop,
                        &MenuReference::THIS->Settings}) {
        Open(*popup);
        world.Frames(1);
        Platform::Input::InjectKeyPress(Platform::KeyCode::Escape);
        world.Frames(2);
        EXPECT_FALSE((*popup)->activeSelf()) << (*popup)->name;
    }
}

TEST(Menus, TheStaffMessageShowsWhileUnreadAndOkMarksItRead) {
    MapWorld world;
    Guest(5, 0);
    world.OpenMap();
    // A staff message comes with a signed-in record; the wallet shows whatever the record says.
    GuestRecord::User().CheckMessage = 1;
    GuestRecord::User().Message = "Welcome back!";
    world.Frames(3);
    ASSERT_TRUE(world.Active("GotMessage"));
    EXPECT_EQ(world.Text("GotMessage/Text"), "Welcome back!");
    ASSERT_TRUE(world.Click("GotMessage/Ok"));
    // The extra frames show that the message stays closed: the wallet follows CheckMessage, which
    // the tap has set to 0.
    world.Frames(3);
    EXPECT_FALSE(world.Active("GotMessage"));
    EXPECT_EQ(GuestRecord::User().CheckMessage, 0);
}

// Days count from 0, so the seventh is 6. Weekdays count from Sunday as 0. The week starts over
// when (today + 1) % 7 is below the weekday of the last claim; otherwise the next day is due. From
// Monday to Tuesday (2 + 1) % 7 = 3 is not below 1, so a latest day of 3 gives 4.
TEST(DailyRewardTest, TheDayToClaimFollowsTheLastClaimAndTheWeekdayRule) {
    struct Case {
        const char* stored;  // "" for none
        int latest;
        int plusDays;  // from the stored date (or kT0) to the server time
        int day;
    } cases[] = {
        {"", -1, 0, 0},                    // first claim
        {kT0, 0, 1, 0},                    // Friday claimed, Saturday: (6 + 1) % 7 < 5
        {kMonday, 0, 1, 1},                // Monday claimed, Tuesday: day 2
        {kT0, 6, 1, 0},                    // after the seventh the week starts over
        {"2026-12-26 10:00:00", 2, 1, 0},  // Saturday (6) claimed, Sunday: (0 + 1) % 7 < 6
        {"2026-12-21 10:00:00", 3, 1, 4},  // Monday claimed, Tuesday
        {"not a date", 3, 0, 0},           // unreadable: logged, the week starts over
    };
    for (const Case& c : cases) {
        MapWorld world;
        world.OpenMap();
        if (*c.stored) PlayerPrefs::SetString("DateReward", c.stored);
        PlayerPrefs::SetInt("LatestDay", c.latest);
        // A stored text that does not parse cannot serve as a base for the server time, so kT0
        // takes its place.
        const bool readable = Core::ServerTime::ParseDate(c.stored).has_value();
        // The offset is in seconds, 86400 to a day. The answer has to come before CurrentDay is
        // asked, as the day depends on the server time.
        world.Answer(MapWorld::At(readable ? c.stored : kT0, c.plusDays * 86400));
        EXPECT_EQ(DailyReward::CurrentDay(), c.day) << c.stored << " " << c.latest;
    }
}

TEST(DailyRewardTest, OfferedOnTheMapOnceADayAfterTheServerTimeAndClaimedForItsGems) {
    MapWorld world;
    Guest(5, 0);
    world.OpenMap();
    // Two seconds pass without an answer to show that the offer waits for the server time and does
    // not fall back on the device's clock.
    world.RunFor(2);
    EXPECT_THAT(MapWorld::Popups(), Not(Contains("Daily")));  // no server time: not offered
    world.Answer(kMonday);
    ASSERT_THAT(MapWorld::Popups(), Contains("Daily"));
    ASSERT_TRUE(world.Click("Daily/Image/Claim"));
    EXPECT_EQ(GuestRecord::User().Score, 5);
    // The first day is stored as 0, and the date stored with it is the server's time.
    EXPECT_EQ(PlayerPrefs::GetInt("LatestDay"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("DateReward"), kMonday);
    // A full 24 hours must pass, not just a change of date: 23 hours after Monday 10:00 is Tuesday
    // 09:00 and still too early.
    for (auto [later, offered] : {std::pair{23 * 3600, false}, std::pair{24 * 3600, true}}) {
        // The map is opened again before each answer, so each check starts from a fresh offer.
        world.OpenMap();
        world.Answer(MapWorld::At(kMonday, later));
        EXPECT_EQ(MenuReference::THIS->Daily->activeSelf(), offered) << later;
    }
    // The last pass of the loop left the reward on offer, so it can be claimed here; its 10 gems
    // join the 5 from the first day.
    ASSERT_TRUE(world.Click("Daily/Image/Claim"));
    EXPECT_EQ(GuestRecord::User().Score, 15);  // day 2: 10 gems
}

}  // namespace
}  // namespace Toffola::Scripts::GUI

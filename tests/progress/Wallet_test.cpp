/*
 * Checks lives, gems, coins, boosts and the life timer in a headless world on a virtual clock. A
 * test usually stores a guest record and exit values first, then builds the wallet, runs frames or
 * seconds, and compares the static values in InitScript, the guest record in memory and the saved
 * PlayerPrefs. The stored state has to be there before Build, because the lives due for time away
 * are worked out from it once the server time arrives. Two tests go without Build: one wakes a
 * wallet by hand, the other uses the wallet that the game scene brings.
 */
#include <gtest/gtest.h>

#include "accounts/kt_DataBase.h"
#include "level_play/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/GuestRecord.h"
#include "progress/MenuReference.h"
#include "progress/RewardIcon.h"
#include "scenes/GameSceneBuilder.h"
#include "tests/progress/support/WalletWorld.h"

namespace Toffola::Scripts::Core {
namespace {

using Platform::PlayerPrefs;
using Testing::WalletWorld;

constexpr const char* kT0 = "2026-12-25 10:00:00";

Accounts::LoginUserInfo& Guest() {
    return GuestRecord::User();
}

// Fills the shared guest record and saves it, so a wallet built afterwards starts from these
// values. Gems are held in `Score`, and `deaths` carries the frontier level in the coin test.
void StoreGuest(int life, int deaths = 1, int gems = 0, int coins = 0) {
    Guest().Life = life;
    Guest().Deaths = deaths;
    Guest().Score = gems;
    Guest().Coins = coins;
    GuestRecord::Store();
}

// Three of five lives, left at kT0 with `timer` seconds to the next life; the server now says
// `away` seconds later.
void ComeBack(WalletWorld& world, int away, float timer = 500) {
    StoreGuest(3);
    PlayerPrefs::SetString("DateOfExit", kT0);
    PlayerPrefs::SetFloat("RestLifeTimer", timer);
    world.Build(WalletWorld::At(kT0, away));
    world.Frames(3);
}

// Up to frontier 250 the coins are (frontier - 1) × 10 whatever was stored: 120 gives 1190 and 1
// gives 0. From 251 the stored coins stand, so 2500 allows the cash-out and 2490 does not.
TEST(Wallet, CoinsFollowTheFrontierUpTo250AndTheCashOutNeeds2500) {
    struct Case {
        int frontier, coins, shownCoins;
        bool cashOut;
    } cases[] = {
        {120, 77, 1190, false},
        {250, 2500, 2490, false},  // rewritten to the frontier's 2490
                                   // before the check
        {251, 2500, 2500, true},
        {251, 2490, 2490, false},
        {1, 40, 0, false},
    };
    for (const Case& c : cases) {
        WalletWorld world;
        StoreGuest(5, c.frontier, 0, c.coins);
        world.Build(kT0);
        auto* holder = Platform::GameObject::Create("Cash");
        auto* cash = holder->AddComponent<Platform::Text>();
        auto* add = Platform::GameObject::Create("AddCash");
        auto* none = Platform::GameObject::Create("NoAddCash");
        world.wallet()->Cash = cash;
        world.wallet()->AddCash = add;
        world.wallet()->NoAddCash = none;
        // The label and the two cash-out objects are attached after Build, so the wallet needs
        // running time to fill and switch them.
        world.RunFor(0.1);
        EXPECT_EQ(cash->text, std::to_string(c.shownCoins)) << c.frontier << " " << c.coins;
        EXPECT_EQ(add->activeSelf(), c.cashOut) << c.frontier << " " << c.coins;
        EXPECT_EQ(none->activeSelf(), !c.cashOut) << c.frontier << " " << c.coins;
        // Other code writing the coins is overruled while the frontier is at most 250.
        PlayerRecord::Get().Coins = 9999;
        world.RunFor(0.1);
        EXPECT_EQ(PlayerRecord::Get().Coins, c.frontier <= 250 ? c.shownCoins : 9999) << c.frontier;
    }
}

// Two missing lives at 960 s each take 1920 s; 7200 s away covers both, and the surplus does not
// push the count past five.
TEST(Wallet, TwoHoursAwayWithThreeOfFiveLivesRestoresThemAll) {
    WalletWorld world;
    ComeBack(world, 2 * 3600);
    EXPECT_EQ(InitScript::lifes, 5);
    EXPECT_EQ(Guest().Life, 5);
    EXPECT_FALSE(world.timer()->startTimer);
    EXPECT_EQ(world.label()->text, "   Full");
    EXPECT_EQ(PlayerPrefs::GetInt("Guest.Life"), 5);  // saved into the device's record
}

TEST(Wallet, TwentyMinutesAwayCountsTheTimerDownOnceAndAddsOneLife) {
    WalletWorld world;
    ComeBack(world, 20 * 60);
    // 1200 s < 960 s × 2: one count of 1200 s, one life, the timer starts over.
    EXPECT_EQ(InitScript::lifes, 4);
    EXPECT_TRUE(world.timer()->startTimer);
    EXPECT_NEAR(InitScript::RestLifeTimer, 960, 0.2);
    // This leaves about 1.5 s of the new 960 s, so the fifth life must not be there yet. The next
    // 1.5 s, together with the frames already run, take the timer past its end.
    world.RunFor(958.5);
    EXPECT_EQ(InitScript::lifes, 4);
    world.RunFor(1.5);
    EXPECT_EQ(InitScript::lifes, 5);
    EXPECT_EQ(world.label()->text, "   Full");
}

// 119.5 s reads as 01:59. The 600 s away are longer than that, so counting them would have added a
// life; the lives staying at 3 shows that they were left out.
TEST(Wallet, TheTimerWaitsWhenItsSecondsStandAt59) {
    WalletWorld world;
    ComeBack(world, 600, 119.5f);  // 01:59
    EXPECT_TRUE(world.timer()->startTimer);
    EXPECT_EQ(InitScript::lifes, 3);
    EXPECT_NEAR(InitScript::RestLifeTimer, 119.5, 0.1);  // the time away was not counted
}

// The hours setting only chooses between MM:SS at 0 and HH:MM:SS above 0; the digits come from the
// seconds left. Fractions are dropped, not rounded: 899.5 s is 14:59, and 3725.2 s is 1 h, 2 min
// and 5 s.
TEST(Wallet, TimerTextsFollowTheHoursSetting) {
    struct Case {
        float hours, left;
        const char* text;
    } cases[] = {
        {0, 899.5f, "14:59"}, {1, 899.5f, "00:14:59"}, {0, 61, "01:01"}, {2, 3725.2f, "01:02:05"}};
    for (const Case& c : cases) {
        WalletWorld world;
        StoreGuest(4);
        world.Build();  // no time server: the timer stands still
        world.wallet()->TotalTimeForRestLifeHours = c.hours;
        InitScript::RestLifeTimer = c.left;
        world.Frames(1);
        EXPECT_EQ(world.label()->text, c.text) << c.hours << " " << c.left;
    }
}

TEST(Wallet, WithoutServerTimeTheTimerNeverStartsAndTheFailureIsLogged) {
    WalletWorld world;
    StoreGuest(3);
    world.Build();
    ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains("Server time: no reply"); }));
    // 1200 s is longer than the 960 s a life takes, so a running timer would have added one by
    // now.
    world.RunFor(1200);
    EXPECT_FALSE(world.time()->dateReceived);
    EXPECT_FALSE(world.timer()->startTimer);
    EXPECT_EQ(InitScript::lifes, 3);
    // Lives can still be won.
    world.wallet()->RestoreLifes();
    // `InitScript::lifes` is a copy refreshed by a physics step, so frames have to pass before it
    // is read.
    world.Frames(2);
    EXPECT_EQ(InitScript::lifes, 5);
}

TEST(Wallet, AnUnreadableServerReplyIsLoggedAndKeepsTheTime) {
    WalletWorld world;
    StoreGuest(5);
    world.Build(kT0);
    // A good time must be held first; otherwise the loop could not show that a refused reply
    // leaves it as it was. The third reply has the shape of a date but month 13 and day 40, so the
    // ranges count as well.
    ASSERT_TRUE(world.time()->dateReceived);
    for (const char* reply : {"", "soon", "2026-13-40 10:00:00", "<html>error</html>"}) {
        EXPECT_FALSE(world.time()->Receive(reply)) << reply;
        EXPECT_EQ(ServerTime::DateText(world.time()->serverTime), kT0);
    }
    EXPECT_TRUE(world.log().Contains("Server time: the reply is not a date"));
}

// Receive returns true at once, but the flag and the event follow in the next frame. Code that
// needs `dateReceived` must therefore let a frame pass after an answer.
TEST(Wallet, ATimeReceivedIsAnnouncedOneFrameLater) {
    WalletWorld world;
    StoreGuest(5);
    world.Build();
    int raised = 0;
    const int id = ServerTime::OnDateReceived.Subscribe([&] { ++raised; });
    world.time()->dateReceived = false;
    ASSERT_TRUE(world.time()->Receive(kT0));
    EXPECT_FALSE(world.time()->dateReceived);
    world.Frames(1);
    EXPECT_TRUE(world.time()->dateReceived);
    EXPECT_EQ(raised, 1);
    // The event is static and outlives this test, while the handler holds a reference to the local
    // `raised`.
    ServerTime::OnDateReceived.Unsubscribe(id);
}

// Each call is read back without running a frame, so the record and the store must be updated
// within the call itself. The gems go 20 + 5 = 25, 25 - 12 = 13, then are set to 40.
TEST(Wallet, LivesGemsAndBoostsGoIntoTheRecordAndTheStore) {
    WalletWorld world;
    StoreGuest(1, 3, 20);
    world.Build(kT0);
    InitScript& wallet = *world.wallet();
    wallet.AddGems(5);
    EXPECT_EQ(Guest().Score, 25);
    wallet.SpendGems(12);
    EXPECT_EQ(InitScript::Gems, 13);
    EXPECT_EQ(Guest().Score, 13);
    wallet.SetGems(40);
    EXPECT_EQ(PlayerPrefs::GetInt("Guest.Score"), 40);
    wallet.SpendLife(1);
    EXPECT_EQ(Guest().Life, 0);
    wallet.SpendLife(1);  // nothing below 0
    EXPECT_EQ(Guest().Life, 0);
    wallet.AddLife(9);
    EXPECT_EQ(Guest().Life, 5);  // capped
    // The last argument is the number bought: 2 bought and 1 spent leave 1.
    InitScript::BuyBoost(Level::BoostType::Stripes, 99, 2);
    InitScript::SpendBoost(Level::BoostType::Stripes);
    EXPECT_EQ(PlayerPrefs::GetInt("Stripes"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("numm"), 3);  // set at every start
    EXPECT_EQ(PlayerPrefs::GetInt("Lauched"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Music"), 1);
}

TEST(Wallet, RewardsAfterAVideoRestoreLivesOrAddGems) {
    WalletWorld world;
    StoreGuest(2, 1, 0);
    world.Build(kT0);
    auto* menus = Platform::GameObject::Create("Menus");
    auto* reward = Platform::GameObject::Create("Reward", menus);
    auto* contents = reward->AddComponent<GUI::RewardIcon>();
    auto* title = Platform::GameObject::Create("Title", reward)->AddComponent<Platform::Text>();
    contents->title = title;
    // The wallet has no reward field of its own set here; the popup is supplied through
    // MenuReference, which must be filled before ShowReward.
    auto* reference = menus->AddComponent<GUI::MenuReference>();
    reference->Reward = reward;
    world.wallet()->currentReward = RewardsType::GetLifes;
    world.wallet()->ShowReward();
    EXPECT_EQ(Guest().Life, 5);
    EXPECT_TRUE(reward->activeSelf());
    EXPECT_EQ(title->text, "You got life");
    world.wallet()->currentReward = RewardsType::GetGems;
    world.wallet()->ShowReward();
    EXPECT_EQ(Guest().Score, 5);
    EXPECT_EQ(title->text, "You got coins");
}

TEST(Wallet, TheRatePromptIsMadeFromItsTemplateAndShownOnAsk) {
    WalletWorld world;
    // The template has to be registered before the wallet wakes, since the prompt is expected
    // right after activation, with no frame run in between.
    Platform::Templates::Register("Prefabs/Rate", [](Platform::GameObject* parent) {
        return Platform::GameObject::Create("Rate", parent);
    });
    auto* menus = Platform::GameObject::Create("Menus");
    // The holder is a scene setting given before the wallet wakes.
    auto* holder = Platform::GameObject::Create("InitScript");
    // An inactive holder delays the component's wake until SetActive(true), so `menuHolder` is
    // already set when the prompt is placed under it.
    holder->SetActive(false);
    auto* wallet = holder->AddComponent<InitScript>();
    wallet->menuHolder = menus;
    holder->SetActive(true);
    ASSERT_TRUE(wallet->rate);
    EXPECT_FALSE(wallet->rate->activeSelf());
    EXPECT_EQ(wallet->rate->parent(), menus);
    wallet->ShowRate();
    EXPECT_TRUE(wallet->rate->activeSelf());
}

TEST(Wallet, PausingInTheMiddleOfALevelCostsALifeAndResumingAnother) {
    WalletWorld world;
    StoreGuest(5);
    Scenes::GameSceneBuilder::Settings scene;
    const auto built = Scenes::GameSceneBuilder::Build(scene);
    Scenes::GameSceneBuilder::OpenLevel(1);
    // The level's own wallet, with the time server's answer.
    world.Frames(1);
    // The statics are used because world.wallet() and world.time() are filled by Build alone,
    // which this test does not call.
    ASSERT_TRUE(ServerTime::THIS && InitScript::Instance);
    ServerTime::THIS->Receive(kT0);
    ASSERT_TRUE(world.RunUntil([&] {
        const auto s = built.controller->gameStatus();
        return s == Level::GameState::Playing || s == Level::GameState::Tutorial;
    }));
    // The level may have stopped in its tutorial, so the state is set to Playing, the one whose
    // pause cost is tested.
    built.controller->gameStatus(Level::GameState::Playing);
    world.engine().SetPaused(true);
    // Read without running a frame: the life is taken inside the SetPaused call. Pausing makes 5
    // into 4, resuming 4 into 3.
    EXPECT_EQ(Guest().Life, 4);
    world.engine().SetPaused(false);
    EXPECT_EQ(Guest().Life, 3);
    world.Frames(2);
    EXPECT_EQ(InitScript::lifes, 3);  // the next physics step copies it
    EXPECT_FALSE(ServerTime::IsUnset(PlayerPrefs::GetString("DateOfExit")));
    // Out of play, a pause costs nothing.
    built.controller->gameStatus(Level::GameState::Map);
    world.engine().SetPaused(true);
    world.engine().SetPaused(false);
    EXPECT_EQ(Guest().Life, 3);
}

}  // namespace
}  // namespace Toffola::Scripts::Core

#include <gtest/gtest.h>

#include "accounts/kt_AccountRecord.h"
#include "accounts/kt_DataBase.h"
#include "accounts/kt_Portalis.h"
#include "level_play/LevelEnd.h"
#include "level_play/LevelEndServices.h"
#include "level_play/LevelManager.h"
#include "level_play/LocalAccountRecord.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneManager.h"
#include "platform/net/WebClient.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/accounts/support/AccountWorld.h"
#include "tests/accounts/support/SharedBackendTest.h"

namespace Toffola::Accounts {
namespace {

using Platform::LogLevel;
using Testing::AccountWorld;
using Testing::BackendServer;

constexpr const char* kPassword = "pass-word1";

// One real backend for the group; every test signs up accounts of its own.
class AccountHolderTest : public Testing::SharedBackendTest {
  protected:
    // Signs `name` up on the server and in on the sign-in screen as a player does.
    kt_DataBase* SignedIn(AccountWorld& world, const std::string& name, bool remember = false) {
        EXPECT_TRUE(server_->SignUp(name, kPassword));
        world.OpenSignIn();
        EXPECT_TRUE(world.Type("SignIn/UserName", name));
        EXPECT_TRUE(world.Type("SignIn/Password", kPassword));
        if (remember) {
            EXPECT_TRUE(world.Click("SignIn/Remember"));
        }
        EXPECT_TRUE(world.Click("SignIn/SignInButton"));
        EXPECT_TRUE(world.RunUntil([&] { return world.Active("Welcome"); }));
        kt_DataBase* db = kt_DataBase::Instance;
        EXPECT_TRUE(db && db->isLogged() && db->LocalUser);
        return db;
    }

    Protocol::UserRecordLine OnServer(const std::string& name) {
        auto line = server_->SignIn(name, kPassword);
        EXPECT_TRUE(line);
        return line.value_or(Protocol::UserRecordLine{});
    }
};

TEST_F(AccountHolderTest, SavesTheRecordAndTwoSavesInOneFrameSendOneRequest) {
    AccountWorld world(server_->Url());
    kt_DataBase* db = SignedIn(world, "holder1");
    auto& client = Platform::WebClient::Instance();
    const std::size_t before = client.inFlight();
    db->LocalUser->Kills = 640;
    db->LocalUser->Deaths = 4;
    db->SaveData();
    db->SaveData();
    EXPECT_EQ(client.inFlight(), before + 1);
    EXPECT_TRUE(db->IsRunningTask());
    ASSERT_TRUE(world.Settle());
    EXPECT_FALSE(db->IsRunningTask());
    EXPECT_FALSE(db->isSavingData);
    EXPECT_TRUE(world.log().Contains("<color=green>User data save!</color>"));
    const auto line = OnServer("holder1");
    EXPECT_EQ(line.kills, 640);
    EXPECT_EQ(line.deaths, 4);
}

TEST_F(AccountHolderTest, AChangeSavedWhileASaveIsInFlightGoesOutAfterIt) {
    AccountWorld world(server_->Url());
    kt_DataBase* db = SignedIn(world, "holder2");
    db->LocalUser->Kills = 10;
    db->SaveData();
    db->LocalUser->Kills = 20;  // after the first request left
    db->SaveData();
    EXPECT_TRUE(db->HoldsUnsavedChange());
    ASSERT_TRUE(world.Settle());
    EXPECT_FALSE(db->HoldsUnsavedChange());
    EXPECT_EQ(OnServer("holder2").kills, 20);
}

// The refresh sign-in runs in every frame with the remembered credentials; a reply that was
// asked for before a change must not put the older record back, or the next change builds on
// it and the first one is lost.
TEST_F(AccountHolderTest, TheRefreshNeverReplacesARecordWithAChangeNotYetStored) {
    AccountWorld world(server_->Url());
    kt_DataBase* db = SignedIn(world, "holder3", true);
    ASSERT_TRUE(world.RunUntil([] { return kt_Portalis::Instance->refreshing(); }));
    for (int change = 1; change <= 5; ++change) {
        db->LocalUser->Kills += 100;
        db->SaveData();
        world.Frames(1);
    }
    ASSERT_TRUE(world.Settle());
    world.Frames(10);  // refreshes answered after the last save
    EXPECT_EQ(db->LocalUser->Kills, 500);
    EXPECT_EQ(OnServer("holder3").kills, 500);
}

// Every session ends (the server's session key rotated) while a change is on its way. The save
// refused for the ended session keeps the change: with remembered credentials the game signs in
// again and then stores it; without them it says so and keeps the change on the device.
TEST_F(AccountHolderTest, ASaveRefusedForAnEndedSessionSignsInAgainOrKeepsTheChange) {
    for (const bool remember : {true, false}) {
        SCOPED_TRACE(remember ? "remembered" : "not remembered");
        AccountWorld world(server_->Url());
        const std::string name = remember ? "holder8" : "holder9";
        kt_DataBase* db = SignedIn(world, name, remember);
        ASSERT_TRUE(server_->RotateSessionKey());
        db->LocalUser->Kills = 777;
        db->SaveData();
        if (remember) {
            ASSERT_TRUE(world.RunUntil([db] { return !db->HoldsUnsavedChange(); }));
            world.Frames(10);  // refreshes answered after the save
            EXPECT_EQ(db->LocalUser->Kills, 777);
            EXPECT_EQ(OnServer(name).kills, 777);
        } else {
            ASSERT_TRUE(world.RunUntil([db] { return db->SessionEnded(); }));
            world.RunFor(5);
            EXPECT_TRUE(world.log().Contains("The session has ended"));
            EXPECT_TRUE(db->HasUnsentChange());
            EXPECT_EQ(db->LocalUser->Kills, 777);
            EXPECT_EQ(OnServer(name).kills, 0);
            // Signing in again by hand keeps the change and then stores it.
            world.OpenSignIn();
            ASSERT_TRUE(world.Type("SignIn/UserName", name));
            ASSERT_TRUE(world.Type("SignIn/Password", kPassword));
            ASSERT_TRUE(world.Click("SignIn/SignInButton"));
            ASSERT_TRUE(world.RunUntil([db] { return !db->HoldsUnsavedChange(); }));
            EXPECT_EQ(db->LocalUser->Kills, 777);
            EXPECT_EQ(OnServer(name).kills, 777);
        }
    }
}

TEST_F(AccountHolderTest, CoinsScoreAndTheWalletThatMayNotGoNegative) {
    AccountWorld world(server_->Url());
    kt_DataBase* db = SignedIn(world, "holder4");
    db->LocalUser->Coins = 300;
    db->SaveNewCoins();
    ASSERT_TRUE(world.Settle());
    EXPECT_TRUE(world.log().Contains("Player coins store successfully!"));
    EXPECT_EQ(OnServer("holder4").coins, 300);

    const std::size_t before = Platform::WebClient::Instance().inFlight();
    EXPECT_FALSE(db->SubtractCoins(300));
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning,
                                     "User wallet can't be negative, coins will not be saved!."));
    EXPECT_EQ(Platform::WebClient::Instance().inFlight(), before);
    EXPECT_TRUE(db->SubtractCoins(100));
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(db->LocalUser->Coins, 300);  // the local record is not changed
    EXPECT_EQ(OnServer("holder4").coins, 200);

    db->SetGameScore(42);
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(db->LocalUser->Score, 42);
    EXPECT_EQ(OnServer("holder4").score, 42);
}

// Each report sends the seconds played since the one before, so 30 s and 20 s more add 50 s
// (sending the whole span each time would add 80).
TEST_F(AccountHolderTest, PlayTimeReportsWhatWasPlayedSinceTheLastReport) {
    AccountWorld world(server_->Url());
    kt_DataBase* db = SignedIn(world, "holder5");
    db->RecordTime();
    world.RunFor(30);
    db->StopAndSaveTime();
    ASSERT_TRUE(world.Settle());
    world.RunFor(20);
    db->StopAndSaveTime();
    ASSERT_TRUE(world.Settle());
    EXPECT_TRUE(world.log().Contains("Total Play Time: 00h:00m"));
    EXPECT_NEAR(OnServer("holder5").playTime, 50, 1);
    // Paused time is not play time.
    world.engine().SetPaused(true);
    world.RunFor(100);
    world.engine().SetPaused(false);
    world.RunFor(5);
    db->StopAndSaveTime();
    ASSERT_TRUE(world.Settle());
    EXPECT_NEAR(OnServer("holder5").playTime, 55, 2);
}

// The re-check keeps its own schedule although every refresh arms it again.
TEST_F(AccountHolderTest, ABanByStaffSendsThePlayerBackToTheSignInScreenWithinTheCheckPeriod) {
    AccountWorld world(server_->Url());
    SignedIn(world, "holder6", true);
    world.Click("Welcome/Play");
    ASSERT_TRUE(
        world.RunUntil([] { return Platform::SceneManager::GetActiveScene().name == "map"; }));
    ASSERT_TRUE(kt_DataBase::Instance->banCheckArmed());
    const auto chief = server_->SignIn("chief", kStaffPassword);
    ASSERT_TRUE(chief);
    ASSERT_EQ(server_->Post("kt_Ban.php", {{"name", "holder6"},
                                           {"reason", "cheating"},
                                           {"mBy", "Admin"},
                                           {"type", "1"},
                                           {"hash", BackendServer::Sign("holder6")},
                                           {"staff", "chief"},
                                           {"session", chief->session}}),
              "success");
    ASSERT_TRUE(
        world.RunUntil([] { return Platform::SceneManager::GetActiveScene().name == "main"; }, 12));
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "You're banned"));
    EXPECT_FALSE(kt_DataBase::Instance->banCheckArmed());
}

TEST_F(AccountHolderTest, AWonLevelIsBookedIntoTheSignedInRecord) {
    AccountWorld world(server_->Url());
    kt_DataBase* db = SignedIn(world, "holder7");
    // The level the map's Play opens (the map itself is tested with the progress code).
    Platform::SceneManager::LoadScene("game");
    ASSERT_TRUE(world.RunUntil([] { return Scripts::Level::LevelManager::THIS != nullptr; }));
    auto* controller = Scripts::Level::LevelManager::THIS;
    auto services =
        std::dynamic_pointer_cast<Scripts::Level::LevelEndServices>(controller->services);
    ASSERT_TRUE(services);
    EXPECT_EQ(controller->currentLevel, 1);  // the frontier level opened
    Scripts::Level::LevelManager::Score = 0;
    controller->AddScore(350);
    Scripts::Level::LevelEnd::BookResult(*controller, services->account.get());
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(db->LocalUser->Deaths, 2);
    const auto line = OnServer("holder7");
    EXPECT_EQ(line.deaths, 2);
    EXPECT_EQ(line.coins, 10);
    EXPECT_EQ(line.score, 5);
    EXPECT_EQ(line.kills, 700);  // the new best counts once as beaten and once as the best
}

TEST(AccountRecord, AGuestBooksIntoTheLocalRecord) {
    auto local = std::make_shared<Scripts::Level::LocalAccountRecord>();
    kt_AccountRecord record(local);
    auto* user = record.LocalUser();
    ASSERT_EQ(user, &local->user);
    user->Deaths = 3;
    record.SaveData();
    record.SaveNewCoins();
    ASSERT_EQ(local->saves.size(), 2u);
    EXPECT_EQ(local->saves[0].call, "SaveData");
    EXPECT_EQ(local->saves[1].record.Deaths, 3);
}

}  // namespace
}  // namespace Toffola::Accounts

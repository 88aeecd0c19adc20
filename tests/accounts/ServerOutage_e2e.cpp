#include <gtest/gtest.h>

#include <sstream>

#include "accounts/kt_DataBase.h"
#include "accounts/kt_Portalis.h"
#include "accounts/kt_PortalisDataBase.h"
#include "app/Bot.h"
#include "app/ScenePath.h"
#include "app/SimGame.h"
#include "level_play/GameState.h"
#include "level_play/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/GuestRecord.h"
#include "tests/accounts/support/BackendServer.h"
#include "tests/accounts/support/SimSignIn.h"

namespace Toffola::Accounts {
namespace {

using App::ScenePath;
using App::SimGame;
using Testing::BackendServer;
using Testing::OpenLevelOneFromSignIn;
using Testing::TempFolder;

constexpr const char* kPassword = "pass-word1";
constexpr const char* kOffline = "kt_DataBase/NoConnection";

// The offline notice as the player sees it: shown, and what it says.
std::string OfflineNotice() {
    Platform::GameObject* text = ScenePath::Find(std::string(kOffline) + "/Text");
    return text ? text->GetComponent<Platform::Text>()->text : "<hidden>";
}

// Runs frames (a second of game time at a go) until `pred` holds, at most `seconds`.
bool RunUntil(SimGame& game, const std::function<bool()>& pred, int seconds = 60) {
    for (int i = 0; i < seconds && !pred(); ++i)
        if (game.RunFrames(60) != 0) return false;
    return pred();
}

// The game's device folder and settings for one test, put back as they were at its end.
struct Device {
    TempFolder folder;
    Device() {
        Platform::PlayerPrefs::SetDataDirectory(folder.path());
        Platform::Resources::SetRoot(std::string(TOFFOLA_SOURCE_DIR) + "/Resources");
        kt_PortalisDataBase::Reload();
        Scripts::Core::GuestRecord::Reload();
    }
    ~Device() {
        Platform::PlayerPrefs::SetDataDirectory({});
        Scripts::Core::GuestRecord::Reload();
        kt_PortalisDataBase::Reload();
    }
};

// The simulator at the sign-in screen against `url`.
SimGame::Settings AtSignIn(const std::string& url) {
    SimGame::Settings settings;
    settings.scene = "main";
    settings.server = url;
    settings.seed = 3;
    return settings;
}

// A player signed in (remembered, so the refresh runs all along) opens level 1 from the map;
// the server stops. The game says it is offline in the level and on the map, the level is won
// and booked, a life is spent going back to the map; nothing reaches the server. The server
// comes back on the same port with the same data: the game saves what it kept, the notice goes,
// and the refresh that follows leaves the record as played. With the session ended during the
// outage (the server's session key rotated, as an outage longer than a session ends it), the
// kept save is refused, the game signs in again with the remembered credentials and then sends
// it, before any refresh may replace the record.
class ServerOutageE2e : public ::testing::TestWithParam<bool> {};

TEST_P(ServerOutageE2e, PlayGoesOnOfflineAndTheRecordIsSavedWhenTheServerReturns) {
    const bool sessionEnds = GetParam();
    BackendServer server;
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(server.SignUp("outage", kPassword));
    const Device device;
    std::ostringstream out, err;
    SimGame game(AtSignIn(server.Url()), out, err);
    ASSERT_EQ(game.Start(), SimGame::kOk) << err.str();
    ASSERT_NO_FATAL_FAILURE(OpenLevelOneFromSignIn(game, out, "outage", kPassword, true));
    const auto before = server.SignIn("outage", kPassword);
    ASSERT_TRUE(before);
    EXPECT_EQ(OfflineNotice(), "<hidden>");

    server.Stop();
    ASSERT_EQ(game.WaitFor(kOffline), 0) << out.str();
    EXPECT_NE(OfflineNotice().find("Offline"), std::string::npos) << OfflineNotice();
    ASSERT_TRUE(game.Controller());
    App::Bot bot(game);
    ASSERT_EQ(bot.Play(), SimGame::kOk) << out.str();
    ASSERT_EQ(game.Controller()->gameStatus(), Scripts::Level::GameState::Win) << out.str();
    ASSERT_EQ(game.WaitFor("MenuComplete/Image/Next"), 0) << out.str();
    ASSERT_EQ(game.Click("MenuComplete/Image/Next"), 0) << err.str();
    ASSERT_EQ(game.OpenPopup("Settings"), 0) << err.str();
    ASSERT_EQ(game.Click("Settings/Image/Done"), 0) << err.str();
    ASSERT_EQ(game.WaitFor("Level_2"), 0);
    EXPECT_EQ(Platform::SceneManager::GetActiveScene().name, "map");
    ASSERT_EQ(game.RunFrames(600), 0);  // ten seconds offline on the map: retries fail
    EXPECT_NE(OfflineNotice().find("Offline"), std::string::npos) << OfflineNotice();
    kt_DataBase* db = kt_DataBase::Instance;
    ASSERT_TRUE(db && db->LocalUser);
    EXPECT_TRUE(db->HasUnsentChange());
    EXPECT_EQ(db->LocalUser->Deaths, 2);

    if (sessionEnds) {
        ASSERT_TRUE(server.RotateSessionKey());
    }
    ASSERT_TRUE(server.Restart());
    ASSERT_TRUE(RunUntil(game, [db] { return !db->IsOffline() && !db->HoldsUnsavedChange(); }))
        << out.str();
    EXPECT_EQ(OfflineNotice(), "<hidden>");
    ASSERT_EQ(game.RunFrames(120), 0);  // refreshes answered after the save
    EXPECT_EQ(db->LocalUser->Deaths, 2);
    const auto after = server.SignIn("outage", kPassword);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->deaths, 2);
    EXPECT_EQ(after->coins, before->coins + 10);
    EXPECT_EQ(after->score, before->score + 5);
    EXPECT_EQ(after->life, before->life - 1);
    EXPECT_GT(after->kills, before->kills);
}

INSTANTIATE_TEST_SUITE_P(SessionEndsDuringTheOutage, ServerOutageE2e, ::testing::Bool());

// No server answers at start (its port is closed): the sign-in screen ends its checks and lets
// the player in as a guest, who wins level 1 into the device's record. The server comes up on
// that port during play: the guest stays a guest, nothing is sent, and the progress stays.
TEST(ServerOutageGuestE2e, AGuestStartsWithoutTheServerAndPlaysOnWhenItComesUp) {
    BackendServer server;
    ASSERT_TRUE(server.Started());
    server.Stop();
    const Device device;
    std::ostringstream out, err;
    SimGame game(AtSignIn(server.Url()), out, err);
    ASSERT_EQ(game.Start(), SimGame::kOk) << err.str();
    ASSERT_TRUE(RunUntil(game, [] {
        return kt_Portalis::Instance && kt_Portalis::Instance->GuestButton->interactable;
    })) << out.str();
    EXPECT_EQ(ScenePath::Find("Checking"), nullptr) << "the checks should have ended";
    ASSERT_EQ(game.Click("SignIn/Guest"), 0) << err.str();
    ASSERT_EQ(game.WaitFor("Level_1"), 0) << out.str();
    EXPECT_EQ(Platform::SceneManager::GetActiveScene().name, "map");
    ASSERT_NO_FATAL_FAILURE(Testing::OpenLevelOneFromMap(game, out));
    App::Bot bot(game);
    ASSERT_EQ(bot.Play(), SimGame::kOk) << out.str();
    ASSERT_EQ(game.Controller()->gameStatus(), Scripts::Level::GameState::Win) << out.str();
    ASSERT_EQ(game.WaitFor("MenuComplete/Image/Next"), 0) << out.str();
    ASSERT_EQ(game.Click("MenuComplete/Image/Next"), 0) << err.str();
    EXPECT_EQ(Scripts::Core::GuestRecord::User().Deaths, 2);

    ASSERT_TRUE(server.Restart());
    kt_DataBase* db = kt_DataBase::Instance;
    ASSERT_TRUE(db);
    ASSERT_TRUE(RunUntil(game, [db] { return !db->IsOffline(); })) << out.str();
    ASSERT_EQ(game.RunFrames(600), 0);
    EXPECT_TRUE(db->isGuest());
    EXPECT_FALSE(db->isLogged());
    EXPECT_FALSE(db->HoldsUnsavedChange());
    EXPECT_EQ(Scripts::Core::GuestRecord::User().Deaths, 2);
}

}  // namespace
}  // namespace Toffola::Accounts

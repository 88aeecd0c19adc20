#include <gtest/gtest.h>

#include <sstream>

#include "accounts/kt_PortalisDataBase.h"
#include "app/Bot.h"
#include "app/SimGame.h"
#include "level_play/GameState.h"
#include "level_play/LevelManager.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "progress/LevelsMap.h"
#include "tests/accounts/support/BackendServer.h"

namespace Toffola::Scripts::MapScripts {
namespace {

using Testing::BackendServer;
using Testing::TempFolder;

constexpr const char* kPassword = "pass-word1";

// A player signs in, opens level 1 from the map, wins it with the bot and comes back to the
// map: the server's record holds the new frontier, coins and gems, and the map shows the stars.
TEST(MapPlayE2e, ALevelOpenedFromTheMapAndWonComesBackToTheMapWithItsStars) {
    BackendServer server;
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(server.SignUp("maple", kPassword));
    TempFolder device;
    Platform::PlayerPrefs::SetDataDirectory(device.path());
    Platform::Resources::SetRoot(std::string(TOFFOLA_SOURCE_DIR) + "/Resources");
    Accounts::kt_PortalisDataBase::Reload();
    std::ostringstream out, err;
    App::SimGame::Settings settings;
    settings.scene = "main";
    settings.server = server.Url();
    settings.seed = 3;
    App::SimGame game(settings, out, err);
    ASSERT_EQ(game.Start(), App::SimGame::kOk) << err.str();
    ASSERT_EQ(game.Type("SignIn/UserName", "maple"), 0);
    ASSERT_EQ(game.Type("SignIn/Password", kPassword), 0);
    ASSERT_EQ(game.Click("SignIn/SignInButton"), 0);
    ASSERT_EQ(game.WaitFor("Welcome/Play"), 0) << out.str();
    ASSERT_EQ(game.Click("Welcome/Play"), 0);
    // The first day's reward is offered once the server's time is in.
    ASSERT_EQ(game.WaitFor("Daily/Image/Claim"), 0) << out.str();
    ASSERT_EQ(game.Click("Daily/Image/Claim"), 0);
    ASSERT_EQ(game.Click("Level_1"), 0);
    ASSERT_EQ(game.Click("MenuPlay/Image/Play"), 0) << err.str() << out.str();
    ASSERT_EQ(game.WaitFor("Limit"), 0) << out.str();
    ASSERT_TRUE(game.Controller());
    App::Bot bot(game);
    ASSERT_EQ(bot.Play(), App::SimGame::kOk) << out.str();
    ASSERT_EQ(game.Controller()->gameStatus(), Level::GameState::Win);
    // Back on the map (the level's result panel closes to it).
    ASSERT_EQ(game.RunFrames(120), 0);
    Platform::SceneManager::LoadScene("map");
    ASSERT_EQ(game.WaitFor("Level_2"), 0);
    ASSERT_EQ(game.RunFrames(30), 0);
    const auto line = server.SignIn("maple", kPassword);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->deaths, 2);
    EXPECT_EQ(line->coins, 10);
    EXPECT_EQ(line->score, 5 + 5);  // the daily reward's gems and the frontier win's
    LevelsMap* map = LevelsMap::_instance;
    ASSERT_TRUE(map);
    MapLevel* first = map->FindLevel(1);
    EXPECT_GT(first->StarsCount, 0);
    EXPECT_TRUE(first->Star1 && first->Star1->activeSelf());
    EXPECT_FALSE(map->FindLevel(2)->Lock->activeSelf());
    EXPECT_EQ(map->CharacterLevel->Number, 2);
    Platform::PlayerPrefs::SetDataDirectory({});
    Accounts::kt_PortalisDataBase::Reload();
}

}  // namespace
}  // namespace Toffola::Scripts::MapScripts

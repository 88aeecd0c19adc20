#include <gtest/gtest.h>

#include <sstream>

#include "accounts/kt_PortalisDataBase.h"
#include "app/Bot.h"
#include "app/ScenePath.h"
#include "app/SimGame.h"
#include "level_play/GameState.h"
#include "level_play/LevelManager.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "progress/LevelsMap.h"
#include "tests/accounts/support/BackendServer.h"
#include "tests/accounts/support/SimSignIn.h"

namespace Toffola::Scripts::MapScripts {
namespace {

using Testing::BackendServer;
using Testing::TempFolder;

constexpr const char* kPassword = "pass-word1";

// A player signs in, opens level 1 from the map, wins it with the bot: the complete menu shows
// its stars and its next button plays level 2 at once; the settings in that level lead back to
// the map for a life. The server's record holds the new frontier, coins, gems and the life
// spent, and the map shows the stars.
TEST(MapPlayE2e, ALevelWonFromTheMapLeadsToTheNextAndBackToTheMapWithItsStars) {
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
    ASSERT_NO_FATAL_FAILURE(Testing::OpenLevelOneFromSignIn(game, out, "maple", kPassword));
    ASSERT_TRUE(game.Controller());
    App::Bot bot(game);
    ASSERT_EQ(bot.Play(), App::SimGame::kOk) << out.str();
    ASSERT_EQ(game.Controller()->gameStatus(), Level::GameState::Win);
    ASSERT_EQ(game.WaitFor("MenuComplete/Image/Next"), 0) << out.str();
    ASSERT_EQ(game.Wait(2), 0);
    const int stars = game.Controller()->stars;
    EXPECT_GT(stars, 0);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(App::ScenePath::Find("MenuComplete/Image/Star" + std::to_string(i)) != nullptr,
                  i <= stars)
            << i;
    ASSERT_EQ(game.Click("MenuComplete/Image/Next"), 0) << err.str();
    ASSERT_TRUE(game.Controller());
    EXPECT_EQ(game.Controller()->currentLevel, 2);
    EXPECT_TRUE(game.Controller()->gameStatus() == Level::GameState::Playing ||
                game.Controller()->gameStatus() == Level::GameState::Tutorial);
    // The settings in a level: closing them goes back to the map and costs a life.
    ASSERT_EQ(game.OpenPopup("Settings"), 0) << err.str();
    ASSERT_EQ(game.Click("Settings/Image/Done"), 0) << err.str();
    ASSERT_EQ(game.WaitFor("Level_2"), 0);
    EXPECT_EQ(Platform::SceneManager::GetActiveScene().name, "map");
    ASSERT_EQ(game.RunFrames(30), 0);
    const auto line = server.SignIn("maple", kPassword);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->deaths, 2);
    EXPECT_EQ(line->coins, 10);
    EXPECT_EQ(line->score, 5 + 5);  // the daily reward's gems and the frontier win's
    EXPECT_EQ(line->life, 4);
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

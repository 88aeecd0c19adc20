/*
 * Plays the game in a window on an X display against a test server, in one long test made of two
 * sessions. The fixture owns the server and the device folder, and both sessions use them, so the
 * second session must find what the first one stored. Start() builds the game inside the test's
 * own process. The test can therefore send clicks and typing through the window and also read the
 * scene, the LevelManager and the LevelsMap directly. Most steps wait for their object before
 * clicking it, because the panels appear only as frames run.
 */
#include <gtest/gtest.h>

#include <regex>

#include "accounts/kt_PortalisDataBase.h"
#include "app/ScenePath.h"
#include "level_play/LevelManager.h"
#include "monetisation/AdCardView.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Text.h"
#include "progress/LevelsMap.h"
#include "progress/MapLevel.h"
#include "tests/accounts/support/BackendServer.h"
#include "tests/e2e/support/WindowGame.h"

namespace Toffola::Testing {
namespace {

using Scripts::Level::GameState;
using Scripts::Level::LevelManager;
using Scripts::MapScripts::LevelsMap;
using Server::Testing::ServerProcess;

constexpr const char* kPassword = "Window-pass-31";

std::string Label(const std::string& path) {
    auto* object = App::ScenePath::Find(path);
    auto* text = object ? object->GetComponentInChildren<Platform::Text>() : nullptr;
    return text ? text->text : "<none>";
}

// The members are constructed before SetUp runs, so the server object exists even when the test is
// then skipped.
class GameWindowE2e : public testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        // An empty DISPLAY counts as unset. The skip leaves SetUp at once and the test body does
        // not run, but TearDown still does.
        if (display == nullptr || *display == '\0')
            GTEST_SKIP() << "no DISPLAY: the window test needs Xvfb";
        ASSERT_TRUE(server_.Started());
        Platform::Resources::SetRoot(std::string(TOFFOLA_SOURCE_DIR) + "/Resources");
    }
    // The data directory and the resource root are static settings that outlive the fixture, so
    // they are put back for the tests that follow in this process. Reload comes last, when the
    // directory has already been changed.
    void TearDown() override {
        Platform::PlayerPrefs::SetDataDirectory({});
        Platform::Resources::SetRoot({});
        Accounts::kt_PortalisDataBase::Reload();
    }

    // ASSERT macros need a function that returns void, so a failed start is only recorded here.
    // The callers assert failure() again to stop before they use the game.
    std::unique_ptr<WindowGame> Start() {
        auto game = std::make_unique<WindowGame>(server_.Url(), device_.path() / "data");
        EXPECT_EQ(game->failure(), "");
        return game;
    }

    BackendServer server_;
    TempFolder device_;
};

// A new player through the window with the mouse and the keyboard only: signs up, opens the
// link of the mail the server sent, signs in (remembered), takes the map's first-day reward,
// opens level 1 from the map and wins it, sees the stars and the frontier move on the map and
// closes the window. Started again on the same device, the game signs in by itself and the map
// shows the same.
TEST_F(GameWindowE2e, ANewPlayerSignsUpWinsLevelOneFromTheMapAndIsStillSignedInAfterARestart) {
    {
        // This block ends the first game's life before the second Start() below, since both run on
        // the same data folder.
        auto game = Start();
        ASSERT_EQ(game->failure(), "");
        WindowGame& g = *game;
        ASSERT_TRUE(g.WaitFor("SignIn/CreateAccount")) << g.failure();
        ASSERT_TRUE(g.Click("SignIn/CreateAccount"));
        ASSERT_TRUE(g.WaitFor("SignUp/UserName")) << g.failure();
        ASSERT_TRUE(g.Type("SignUp/UserName", "window7"));
        ASSERT_TRUE(g.Type("SignUp/NickName", "Window Seven"));
        ASSERT_TRUE(g.Type("SignUp/Email", "window7@example.com"));
        ASSERT_TRUE(g.Type("SignUp/Password", kPassword));
        ASSERT_TRUE(g.Type("SignUp/RePassword", kPassword));
        ASSERT_TRUE(g.Click("SignUp/Register"));
        ASSERT_TRUE(g.WaitFor("Registered/Back")) << g.failure() << Label("LogText");

        const auto mails = server_.Mails();
        // Must stop the test when it fails, because mails[0] is read next. The match found there
        // points into that string, so `mails` has to live until link.str() is taken.
        ASSERT_EQ(mails.size(), 1u);
        std::smatch link;
        ASSERT_TRUE(
            std::regex_search(mails[0], link, std::regex(R"(http://\S+kt_Verify\.php\?key=\w+)")));
        // The test fetches the link itself, outside the game, so the sign-in below depends on the
        // server having noted the verification and not on anything the window did.
        EXPECT_NE(ServerProcess::Get(link.str()).find("active"), std::string::npos);

        ASSERT_TRUE(g.Click("Registered/Back"));
        ASSERT_TRUE(g.WaitFor("SignIn/SignInButton")) << g.failure();
        ASSERT_TRUE(g.Type("SignIn/UserName", "window7"));
        ASSERT_TRUE(g.Type("SignIn/Password", kPassword));
        // The second session relies on this click: it expects the welcome panel without typing
        // anything.
        ASSERT_TRUE(g.Click("SignIn/Remember"));
        ASSERT_TRUE(g.Click("SignIn/SignInButton"));
        ASSERT_TRUE(g.WaitFor("Welcome/Play")) << g.failure() << Label("LogText");
        EXPECT_EQ(Label("WelcomeText"), "Welcome <b>Window Seven</b>");

        ASSERT_TRUE(g.Click("Welcome/Play"));
        ASSERT_TRUE(g.WaitFor("Daily/Image/Claim")) << g.failure();
        ASSERT_TRUE(g.Click("Daily/Image/Claim"));
        // Waits for the reward's button to be gone before the map behind it is clicked.
        ASSERT_TRUE(g.Until([] { return App::ScenePath::Find("Daily/Image/Claim") == nullptr; }));
        ASSERT_TRUE(g.WaitFor("Level_1")) << g.failure();
        ASSERT_TRUE(g.Click("Level_1"));
        ASSERT_TRUE(g.WaitFor("MenuPlay/Image/Play")) << g.failure();
        ASSERT_TRUE(g.Click("MenuPlay/Image/Play"));
        // Polled while the level is still opening, so THIS is tested for null before its status is
        // read. Leaving the Map status is not enough on its own: the board's "Limit" object must
        // exist too.
        ASSERT_TRUE(g.Until([] {
            return LevelManager::THIS && LevelManager::THIS->gameStatus() != GameState::Map &&
                   App::ScenePath::Find("Limit") != nullptr;
        })) << "level 1 did not open";
        // The interstitial the play button asked for may come over the board; a player closes it.
        static const std::string advert = Scripts::Monetisation::AdCardView::kClosePath;
        // The advert is optional: when none shows up within the limit of 3, the test simply goes
        // on. `advert` is static so that the lambda can name it without a capture.
        if (g.Until([] { return App::ScenePath::Find(advert) != nullptr; }, 3)) {
            ASSERT_TRUE(g.WaitFor(advert)) << g.failure();
            ASSERT_TRUE(g.Click(advert)) << g.failure();
        }
        ASSERT_TRUE(g.PlayLevel()) << g.failure();
        ASSERT_EQ(LevelManager::THIS->gameStatus(), GameState::Win);
        // Copied now, because the map is compared with it after the level has been left.
        const int stars = LevelManager::THIS->stars;
        EXPECT_GT(stars, 0);

        ASSERT_TRUE(g.WaitFor("MenuComplete/Image/Map")) << g.failure();
        g.engine().RunFor(2);  // the stars and the score count up
        ASSERT_TRUE(g.Click("MenuComplete/Image/Map"));
        ASSERT_TRUE(g.WaitFor("Level_2")) << g.failure();
        g.engine().RunFor(2);
        LevelsMap* map = LevelsMap::_instance;
        ASSERT_NE(map, nullptr);
        // The map has to show exactly the stars the level ended with, not just some.
        EXPECT_EQ(map->FindLevel(1)->StarsCount, stars);
        EXPECT_TRUE(map->FindLevel(1)->Star1->activeSelf());
        EXPECT_FALSE(map->FindLevel(2)->Lock->activeSelf()) << "the frontier moved on";
        EXPECT_EQ(map->CharacterLevel->Number, 2);
        ASSERT_TRUE(g.Shoot((device_.path() / "map-after-win.png").string())) << g.failure();
        // Optional extra copy for looking at by hand, written to the folder the variable names.
        // Its result is ignored, so a failed copy does not fail the test.
        if (const char* keep = std::getenv("TOFFOLA_E2E_SHOTS"))
            g.Shoot(std::string(keep) + "/e2e-map-after-win.png");
        ASSERT_TRUE(g.Close()) << g.failure();
    }

    // Started again on the same device: signed in by the remembered account, no typing.
    auto game = Start();
    ASSERT_EQ(game->failure(), "");
    WindowGame& g = *game;
    ASSERT_TRUE(g.WaitFor("Welcome/Play")) << g.failure() << Label("LogText");
    EXPECT_EQ(Label("WelcomeText"), "Welcome <b>Window Seven</b>");
    // The welcome panel must have come without the sign-in form being in the scene.
    EXPECT_EQ(App::ScenePath::Find("SignIn/SignInButton"), nullptr);
    ASSERT_TRUE(g.Click("Welcome/Play"));
    // No reward is claimed this time: the map is expected to be usable straight after Play.
    ASSERT_TRUE(g.WaitFor("Level_2")) << g.failure();
    g.engine().RunFor(1);
    LevelsMap* map = LevelsMap::_instance;
    ASSERT_NE(map, nullptr);
    // The exact count went out of scope with the first block, so this only checks that level 1
    // kept some stars.
    EXPECT_GT(map->FindLevel(1)->StarsCount, 0);
    EXPECT_FALSE(map->FindLevel(2)->Lock->activeSelf());
    EXPECT_EQ(map->CharacterLevel->Number, 2);
    EXPECT_TRUE(g.Close()) << g.failure();
}

}  // namespace
}  // namespace Toffola::Testing

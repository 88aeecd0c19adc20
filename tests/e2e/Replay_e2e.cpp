/*
 * Follows one level's replay from the player who made it to a second process that plays it back.
 * The player's game runs inside the test, wins level 1 and sends a bug report. A simulated staff
 * member then saves the report's replay to a file, and the game's own binary replays that file.
 * The end fields taken from the first game are the yardstick throughout: the recorder's copy and
 * the playback's last line must both equal them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "accounts/kt_PortalisDataBase.h"
#include "app/Bot.h"
#include "app/ScenePath.h"
#include "app/SimGame.h"
#include "level_play/TargetRegistry.h"
#include "monetisation/AdCardView.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "tests/accounts/support/BackendServer.h"
#include "tests/e2e/support/SimPlayer.h"
#include "tests/server/support/ChildProcess.h"

namespace Toffola::Testing {
namespace {

constexpr const char* kPassword = "Replay-pass-7";
constexpr const char* kStaffPassword = "Chief-pass-99";
// Applies to each line read and to the wait for the exit separately, not to the playback as a
// whole.
constexpr int kBoundMs = 120'000;

// A player plays level 1 from the map with the built-in player and files a bug report from the
// sign-in screen's support window; the report carries the level's replay. Staff save it from
// the moderation scene, and the simulator plays it back to the end the player's game reached.
TEST(ReplayE2e, ABugReportsReplayDownloadedByStaffPlaysBackToThePlayersEnd) {
    BackendServer server({{"chief", "Admin", kStaffPassword}});
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(server.SignUp("rita", kPassword, "Rita Nick"));
    TempFolder devices;
    // These settings belong to the process and not to the game object, so they are made before the
    // game is created. Reload follows the change of directory.
    Platform::PlayerPrefs::SetDataDirectory(devices.path() / "player");
    const std::string resources = std::string(TOFFOLA_SOURCE_DIR) + "/Resources";
    Platform::Resources::SetRoot(resources);
    Scripts::TargetScripts::TargetRegistry::Register();
    Accounts::kt_PortalisDataBase::Reload();
    // Declared outside the block because it is compared with the playback long after the game has
    // been destroyed.
    nlohmann::ordered_json reached;
    {
        std::ostringstream out, err;
        App::SimGame::Settings settings;
        settings.scene = "main";
        settings.server = server.Url();
        // A fixed seed, so that the bot meets the same level in each run. The win asserted below
        // depends on it.
        settings.seed = 11;
        App::SimGame game(settings, out, err);
        ASSERT_EQ(game.Start(), App::SimGame::kOk) << err.str();
        // Used at the start and perhaps again after the scene is reloaded. A failed ASSERT in here
        // leaves only the lambda, not the test.
        auto signIn = [&] {
            ASSERT_EQ(game.Type("SignIn/UserName", "rita"), 0);
            ASSERT_EQ(game.Type("SignIn/Password", kPassword), 0);
            ASSERT_EQ(game.Click("SignIn/SignInButton"), 0);
            ASSERT_EQ(game.WaitFor("Welcome/Play"), 0) << out.str();
        };
        signIn();
        ASSERT_EQ(game.Click("Welcome/Play"), 0);
        ASSERT_EQ(game.WaitFor("Daily/Image/Claim"), 0) << out.str();
        ASSERT_EQ(game.Click("Daily/Image/Claim"), 0);
        ASSERT_EQ(game.Click("Level_1"), 0);
        ASSERT_EQ(game.Click("MenuPlay/Image/Play"), 0) << err.str() << out.str();
        ASSERT_EQ(game.WaitFor("Limit"), 0) << out.str();
        // The interstitial the play button asked for shows over the board; closed first.
        ASSERT_EQ(game.WaitFor(Scripts::Monetisation::AdCardView::kClosePath), 0) << out.str();
        ASSERT_EQ(game.Click(Scripts::Monetisation::AdCardView::kClosePath), 0);
        ASSERT_EQ(App::Bot(game).Play(), App::SimGame::kOk) << out.str();
        ASSERT_EQ(game.RunFrames(60), 0);
        // Taken before the main scene is loaded again, while the controller still holds the
        // finished level.
        reached = App::SimGame::EndFields(game.Controller());
        EXPECT_EQ(reached["state"], "Win");

        // Back at the sign-in screen's welcome panel, the report goes from its support window.
        Platform::SceneManager::LoadScene("main");
        ASSERT_EQ(game.RunFrames(2), 0);
        ASSERT_EQ(game.RunUntilIdle(), 0);
        // The reload may come back with the player still signed in, so signing in is repeated only
        // when the welcome panel is missing. The frames run just before give that panel time to
        // appear.
        if (!App::ScenePath::Find("Welcome/Support")) signIn();
        ASSERT_EQ(game.Click("Welcome/Support"), 0);
        ASSERT_EQ(game.WaitFor("SupportWindow/Window/Support/Login/Title"), 0);
        ASSERT_EQ(game.Type("Login/Content", "The win took too long to show"), 0);
        ASSERT_EQ(game.Click("Login/SendBug"), 0);
        ASSERT_EQ(game.WaitFor("Ticket/SentNotice"), 0) << out.str();
        const auto kept = game.recorder().Last();
        ASSERT_TRUE(kept);
        // The recorder must still hold the finished level after the scene change, with the same
        // end the controller reported.
        EXPECT_EQ(kept->end, reached);
    }
    // The player's folder is let go only now that the game using it is gone. The staff member
    // below works in a folder of their own.
    Platform::PlayerPrefs::SetDataDirectory({});
    Accounts::kt_PortalisDataBase::Reload();

    const SimPlayer staff(server.Url(), devices.path() / "staff");
    const SimRun run = staff.Play(SignInScript("chief", kStaffPassword) +
                                  "click Welcome/AdminPanel\nwait-for Accounts/Search\n"
                                  "click SupportTab\nwait-for Bugs/Content/Bug_1\n"
                                  "click Bugs/Content/Bug_1\ntext Selected/Message\n"
                                  "click Support/DownloadReplay\ntext Support/ReplayStatus\n");
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.Text("Selected/Message"), "The win took too long to show");
    // The file's name comes from the report's number: Bug_1 in the list is saved as bug-1.jsonl,
    // under the staff's own data folder.
    const auto saved = devices.path() / "staff" / "replays" / "bug-1.jsonl";
    EXPECT_EQ(run.Text("Support/ReplayStatus"), "Replay saved: " + saved.string());
    ASSERT_TRUE(std::filesystem::exists(saved)) << run.Dump();

    // Another process plays it back to the same end.
    const auto errFile = devices.path() / "replay-stderr.txt";
    std::vector<nlohmann::json> lines;
    int status = -1;
    {
        // Error output goes to a file, so standard output holds nothing but JSON lines and each
        // one can be parsed as it arrives.
        Server::Testing::ChildProcess child(
            {TOFFOLA_BINARY, "sim", "--resources", resources, "--data-dir",
             (devices.path() / "watch").string(), "--replay", saved.string()},
            errFile.string());
        // Reads to the end of the output before waiting for the exit, so a child that still has
        // lines to write is not waited for too early.
        while (auto line = child.ReadLine(kBoundMs))
            lines.push_back(nlohmann::json::parse(*line));
        // A child that does not exit in time counts as -1, which fails the status check below.
        status = child.WaitExit(kBoundMs).value_or(-1);
    }
    std::ifstream errors(errFile);
    const std::string err{std::istreambuf_iterator<char>(errors), {}};
    EXPECT_EQ(status, 0) << err;

    // Has to stop the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(lines.empty()) << err;
    nlohmann::json end = lines.back();
    EXPECT_EQ(end["event"], "end");
    // The playback's last line wraps the end fields with "t" and "event", which `reached` does not
    // have, so both are removed before comparing.
    end.erase("t");
    end.erase("event");
    // `reached` keeps its keys in insertion order and is a different JSON type. Writing it out and
    // parsing it again gives the same type as `end`, so the order of the keys does not matter.
    EXPECT_EQ(end, nlohmann::json::parse(reached.dump())) << err;
}

}  // namespace
}  // namespace Toffola::Testing

/*
 * Tests what staff can do to an account and what the player then sees, using two simulated players
 * on one server. Each step is a text script of commands handed to Play(), and the test then reads
 * the values that the script's text and scene commands reported. Changes made in the moderation
 * scene are checked twice, on the panel and in the record the server returns for a direct sign-in.
 * The staff and the player keep separate device folders, so the server is the only thing that
 * links them.
 */
#include <gtest/gtest.h>

#include "tests/accounts/support/BackendServer.h"
#include "tests/e2e/support/SimPlayer.h"

namespace Toffola::Testing {
namespace {

constexpr const char* kPassword = "Sweet-pass-42";
constexpr const char* kStaffPassword = "Chief-pass-99";

// The staff member opens the moderation scene and looks an account up.
std::string LookUp(const std::string& name) {
    // The script ends with a newline so that callers can append their own commands. It already
    // reads Accounts/LogText once, so that reading comes first in the results of any script built
    // on it.
    return SignInScript("chief", kStaffPassword) +
           "click Welcome/AdminPanel\nwait-for Accounts/Search\n"
           "type Accounts/Search " +
           name + "\nclick Accounts/SearchButton\ntext Accounts/LogText\n";
}

// The test framework makes a new fixture for each test, so a ban or a role set in one test is not
// there in the next.
class ModerationE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.Started());
        ASSERT_TRUE(server.SignUp("eve", kPassword, "Eve Nick"));
    }
    // Declared before the two players, whose initialisers need its address. The folder below has
    // to precede them for the same reason.
    BackendServer server{{{"chief", "Admin", kStaffPassword}}};
    TempFolder devices;
    SimPlayer staff{server.Url(), devices.path() / "staff"};
    SimPlayer player{server.Url(), devices.path() / "player"};
};

TEST_F(ModerationE2e, StaffBansAnAccountThatThenCannotSignInUntilTheBanIsLifted) {
    // Ban is clicked twice on purpose: first with no reason, which must be refused, then with
    // "cheating" typed in. With the reading inside LookUp this gives three log texts, in the order
    // compared below.
    SimRun run = staff.Play(LookUp("eve") +
                            "text Accounts/Record/Name\ntext Accounts/Record/Status\n"
                            "click Accounts/Ban\ntext Accounts/LogText\n"
                            "type Accounts/Reason cheating\nclick Accounts/Ban\n"
                            "text Accounts/LogText\ntext Accounts/Record/Status\nscene\n");
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.Scenes().back()["name"], "AdminPanel");
    EXPECT_EQ(run.Text("Accounts/Record/Name"), "<b>Name:</b> Eve Nick");
    EXPECT_EQ(run.Texts("Accounts/LogText"),
              (std::vector<std::string>{"information obtained.",
                                        "Write an reason to ban this user.", "User banned."}));
    // The status is read before and after the ban, and the value expected here is the later one.
    EXPECT_EQ(run.Text("Accounts/Record/Status"), "<b>Status:</b> Banned");
    const auto record = server.SignIn("eve", kPassword);
    ASSERT_TRUE(record);
    // The server still returns a record for a banned account, with status 3. Keeping the player
    // out is thus checked on the game's side, in the next run.
    EXPECT_EQ(record->userStatus, 3);

    // This sign-in has to end at the Banned window, so the script waits for that instead of the
    // welcome panel.
    run = player.Play(SignInScript("eve", kPassword, false, false) +
                      "wait-for Banned\ntext Banned/Window/Text\nscene\n");
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.Text("Banned/Window/Text"),
              "You has been permanently <b>banned</b> from the game due cheating by Admin.");
    EXPECT_TRUE(run.Logged("Ban detected!"));
    // Looks through every reported scene, so a welcome panel listed in any of them fails the test.
    for (const auto& scene : run.Scenes())
        EXPECT_EQ(std::count(scene["popups"].begin(), scene["popups"].end(), "Welcome"), 0);

    run = staff.Play(LookUp("eve") +
                     "click Accounts/UnBan\ntext Accounts/LogText\n"
                     "text Accounts/Record/Status\n");
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.Text("Accounts/LogText"), "User UnBanned.");
    EXPECT_EQ(run.Text("Accounts/Record/Status"), "<b>Status:</b> Normal User");

    // Uses the same device that met the ban, so nothing kept there may go on blocking the account.
    run = player.Play(SignInScript("eve", kPassword) + "text WelcomeText\n");
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.Text("WelcomeText"), "Welcome <b>Eve Nick</b>");
}

TEST_F(ModerationE2e, StaffChangesTheRoleAndTheGemsOfAnAccount) {
    const SimRun run = staff.Play(LookUp("eve") +
                                  "click Accounts/Role_Moderator\ntext Accounts/Record/Status\n"
                                  "type Accounts/Gems 5x0\n"
                                  "click Accounts/SetGems\ntext Accounts/LogText\n");
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.Text("Accounts/Record/Status"), "<b>Status:</b> Moderator");
    EXPECT_EQ(run.Text("Accounts/LogText"), "Gems set to 50.");  // the input keeps digits only
    const auto record = server.SignIn("eve", kPassword);
    ASSERT_TRUE(record);
    // Moderator on the panel is status 2 in the record.
    EXPECT_EQ(record->userStatus, 2);
    // The gems set on the panel come back in the record's `score` field.
    EXPECT_EQ(record->score, 50);
    // Without a staff session the server refuses the same request.
    EXPECT_EQ(server.Post("kt_RequestUser.php", {{"name", "eve"}, {"type", "2"}}),
              "error: not permitted");
}

TEST_F(ModerationE2e, TheRankingShowsTheBestPlayersAndThePlayersOwnRank) {
    for (const auto& [name, kills] : {std::pair{"finn", 900}, std::pair{"gus", 300}}) {
        ASSERT_TRUE(server.SignUp(name, kPassword, std::string(name) + " Nick"));
        const auto who = server.SignIn(name, kPassword);
        ASSERT_TRUE(who);
        // A player's results are posted with the signed name and the session from the sign-in just
        // above, so the sign-in has to come first.
        ASSERT_EQ(server.Post("kt_DataBase.php", {{"kills", std::to_string(kills)},
                                                  {"deaths", "3"},
                                                  {"score", "0"},
                                                  {"Life", "5"},
                                                  {"CheckMessage", "0"},
                                                  {"name", name},
                                                  {"typ", "1"},
                                                  {"hash", BackendServer::Sign(name)},
                                                  {"session", who->session}}),
                  "success");
    }
    const SimRun run =
        player.Play(SignInScript("gus", kPassword) +
                    "click Welcome/Ranking\nwait-for List/Content/Rank_2\n"
                    "text Rank_1/Name\ntext Rank_1/Score\ntext Rank_2/Name\ntext Rank_2/Level\n"
                    "text RankingWindow/Window/Own/Rank\ntext RankingWindow/Window/Own/UserName\n");
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.Text("Rank_1/Name"), "finn Nick");
    // The ranking's score is the posted kills, 900 here, and not the posted score, which is 0 for
    // both players.
    EXPECT_EQ(run.Text("Rank_1/Score"), "900");
    EXPECT_EQ(run.Text("Rank_2/Name"), "gus Nick");
    EXPECT_EQ(run.Text("Rank_2/Level"), "3");
    // The player's own line must agree with the list: 300 kills come second after 900.
    EXPECT_EQ(run.Text("RankingWindow/Window/Own/Rank"), "2");
    EXPECT_EQ(run.Text("RankingWindow/Window/Own/UserName"), "gus Nick");
}

}  // namespace
}  // namespace Toffola::Testing

/*
 * Plays the sign-up and sign-in screens end to end: the tests start a backend, hand a SimPlayer a
 * script of one command a line, and check the events which that run printed. Play returns when the
 * program has ended, so results are read afterwards, and a second Play on the same player is a new
 * start of the game on the same saved data. The exit status is asserted ahead of the texts and
 * scenes, because those say little about a script that did not get through.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "tests/accounts/support/BackendServer.h"
#include "tests/e2e/support/SimPlayer.h"

namespace Toffola::Testing {
namespace {

using Server::Testing::ServerProcess;

constexpr const char* kPassword = "Sweet-pass-42";

// Every file under `dir` holding `secret` in its bytes.
std::vector<std::string> FilesHolding(const std::filesystem::path& dir, const std::string& secret) {
    // Files are read as raw bytes, so a match means the secret lies there unencoded and in one
    // piece. A missing `dir` throws instead of counting as a folder without matches.
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // With parentheses in place of the braces this would be parsed as a function declaration.
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        if (bytes.find(secret) != std::string::npos) found.push_back(entry.path().string());
    }
    return found;
}

TEST(SignInE2e, SignUpVerifyByMailSignInAndStaySignedInAcrossARestart) {
    BackendServer server;
    ASSERT_TRUE(server.Started());
    TempFolder device;
    // The data folder sits one level below the TempFolder because Play writes its script, password
    // included, into the parent, which FilesHolding does not search.
    const SimPlayer player(server.Url(), device.path() / "data");

    // Sign up; the user name loses what it may not hold while it is typed.
    SimRun run = player.Play(
        "click SignIn/CreateAccount\n"
        "wait-for SignUp/UserName\n"
        "type SignUp/UserName walker_9!\n"
        "type SignUp/NickName Walker Nine\n"
        "type SignUp/Email walker@example.com\n"
        "type SignUp/Password " +
        std::string(kPassword) + "\ntype SignUp/RePassword " + kPassword +
        "\ntext SignUp/UserName\n"
        "click SignUp/Register\n"
        "wait-for Registered\n"
        "text LogText\n");
    ASSERT_EQ(run.status, 0) << run.Dump();
    // "walker_9!" was typed: the underscore and the exclamation mark are dropped, and "walker9" is
    // the name the later scripts must use.
    EXPECT_EQ(run.Text("SignUp/UserName"), "walker9");
    EXPECT_EQ(run.Text("LogText"), "Register success!");

    // Not verified yet: the notice panel.
    run = player.Play(SignInScript("walker9", kPassword, false, false) +
                      "wait-for VerifyEmail\ntext LogText\n");
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.Text("LogText"), "Your account is not active yet, verify your email to active.");

    // The link in the mail activates the account.
    const auto mails = server.Mails();
    // One sign-up gives one mail; the assertion also guards the mails[0] below.
    ASSERT_EQ(mails.size(), 1u);
    std::smatch link;
    // `\w+` ends the key at the first character that cannot be part of it, so text right after the
    // link stays out. `link` points into mails[0], which is why the mails are kept in a local.
    ASSERT_TRUE(
        std::regex_search(mails[0], link, std::regex(R"(http://\S+kt_Verify\.php\?key=\w+)")));
    EXPECT_NE(ServerProcess::Get(link.str()).find("active"), std::string::npos);

    // Switching remember on here is what leaves the credentials for the next start.
    run =
        player.Play(SignInScript("walker9", kPassword, true) +
                    "wait-for Welcome\ntext LogText\ntext WelcomeText\ntext Welcome/Level/Value\n");
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.Text("LogText"), "Sign In success!");
    EXPECT_EQ(run.Text("WelcomeText"), "Welcome <b>Walker Nine</b>");
    EXPECT_EQ(run.Text("Welcome/Level/Value"), "1");

    // A restart: the remembered credentials sign in by themselves.
    run = player.Play("wait-for Welcome\ntext WelcomeText\nscene\n");
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.Text("WelcomeText"), "Welcome <b>Walker Nine</b>");
    // The entire list is compared, so another panel open beside Welcome fails the test.
    EXPECT_EQ(run.Scenes().back()["popups"], nlohmann::json::array({"Welcome"}));

    // The password is nowhere in clear on the device.
    EXPECT_TRUE(FilesHolding(player.dataDir(), kPassword).empty());
    // The name being found also proves that the search above looked at a folder with saved sign-in
    // data.
    EXPECT_FALSE(FilesHolding(player.dataDir(), "walker9").empty());  // the name is kept
}

TEST(SignInE2e, AWrongPasswordIsRefusedAndAGuestPlaysWithoutAnAccount) {
    BackendServer server;
    ASSERT_TRUE(server.Started());
    // The account exists, so the refusal can only concern the password.
    ASSERT_TRUE(server.SignUp("bea", kPassword));
    TempFolder device;
    const SimPlayer player(server.Url(), device.path() / "data");
    const SimRun run = player.Play(SignInScript("bea", "not-her-password", false, false) +
                                   "text LogText\ntext SignIn/Password\n"
                                   "click SignIn/Guest\n"
                                   "wait 1\nscene\n");
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.Text("LogText"), "Password is incorrect!");
    EXPECT_EQ(run.Text("SignIn/Password"), "not-her-password");  // still there to correct
    EXPECT_EQ(run.Scenes().back()["name"], "map");
}

// No server listens at the address: the screen stops checking and a guest plays.
TEST(SignInE2e, WithoutTheServerAGuestStillPlays) {
    // Starting and then stopping a server yields an address with nothing behind it; Url() is still
    // read after Stop().
    BackendServer server;
    ASSERT_TRUE(server.Started());
    server.Stop();
    TempFolder device;
    const SimPlayer player(server.Url(), device.path() / "data");
    const SimRun run = player.Play("wait 1\nclick SignIn/Guest\nwait 1\nscene\n");
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_TRUE(run.Logged("Couldn't connect to server")) << run.Dump();
    EXPECT_EQ(run.Scenes().back()["name"], "map") << run.Dump();
}

TEST(SignInE2e, AnOutdatedGameIsStoppedAtTheStart) {
    // The backend asks for 2.0 while the game calls itself 1.0; the logged line below holds both
    // numbers, so it has to follow the game's version.
    BackendServer server({}, {"--game-version", "2.0"});
    ASSERT_TRUE(server.Started());
    TempFolder device;
    const SimPlayer player(server.Url(), device.path() / "data");
    const SimRun run = player.Play("wait-for Outdated\nwait-for OutdatedBanner\nscene\n");
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_TRUE(run.Logged("Outdated version: 1.0 - 2.0")) << run.Dump();
    // This must be a copy, since Scenes() returns a temporary that is gone after the statement.
    const auto popups = run.Scenes().back()["popups"];
    EXPECT_NE(std::find(popups.begin(), popups.end(), "Outdated"), popups.end());
}

}  // namespace
}  // namespace Toffola::Testing

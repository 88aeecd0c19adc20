/*
 * Runs the game itself, not its `sim` command, on a script file, once with commands it can carry
 * out and once with one it refuses. The two runs are separate processes that share a data folder
 * and overwrite the same script.txt.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/accounts/support/BackendServer.h"
#include "tests/e2e/support/SimPlayer.h"

namespace Toffola::Testing {
namespace {

// `toffola --script FILE`: the window's way to a screen before a screenshot, here headless.
ProgramRun PlayInTheGame(const BackendServer& server, const TempFolder& folder,
                         const std::string& script) {
    const auto file = folder.path() / "script.txt";
    // The unnamed stream closes at the end of this statement, so the script is written out before
    // the program opens it.
    std::ofstream(file) << script;
    return RunToffola(
        {"--headless", "--server", server.Url(), "--data-dir", (folder.path() / "data").string(),
         "--script", file.string(), "--max-seconds", "0.2"},
        folder.path(), 30000);
}

TEST(WindowScriptE2e, TheGameWalksItsScreensByScriptAndRefusesWhatTheWindowCannotDo) {
    BackendServer server;
    ASSERT_TRUE(server.Started());
    TempFolder folder;
    ProgramRun played = PlayInTheGame(server, folder,
                                      "click SignIn/CreateAccount\nwait-for SignUp/UserName\n"
                                      "type SignUp/UserName nadia\n");
    EXPECT_EQ(played.status, 0) << played.err;

    played = PlayInTheGame(server, folder, "wait 0.1\nswap 0 0 1 0\n");
    EXPECT_EQ(played.status, 2);
    EXPECT_NE(
        played.err.find(
            "script.txt:2: the window takes only click, type, popup, prefs, wait-for and wait"),
        std::string::npos)
        << played.err;
}

}  // namespace
}  // namespace Toffola::Testing

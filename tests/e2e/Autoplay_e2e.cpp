#include <gtest/gtest.h>

#include <regex>

#include "tests/accounts/support/BackendServer.h"
#include "tests/e2e/support/SimPlayer.h"

namespace Toffola::Testing {
namespace {

constexpr int kBoundMs = 240'000;

struct Played {
    int level = 0;
    std::string result;
    int stars = 0;
    int score = 0;
};

// The levels a run reports: "level N: won|lost, S stars, score X, M moves".
std::vector<Played> LevelLines(const ProgramRun& run) {
    static const std::regex line(
        R"(^level (\d+): (won|lost), (\d) stars?, score (\d+), (\d+) moves?$)");
    std::vector<Played> played;
    for (const auto& text : run.lines) {
        std::smatch m;
        if (std::regex_match(text, m, line))
            played.push_back({std::stoi(m[1]), m[2], std::stoi(m[3]), std::stoi(m[4])});
    }
    return played;
}

class AutoplayE2e : public testing::Test {
  protected:
    ProgramRun Tour(const std::vector<std::string>& extra) const {
        std::vector<std::string> args{"--headless", "--autoplay",
                                      "--server",   server_.Url(),
                                      "--data-dir", (device_.path() / "data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunToffola(args, device_.path(), kBoundMs);
    }

    BackendServer server_;
    TempFolder device_;
};

// With no level the built-in player signs up, opens its mail's link from the server's outbox,
// signs in and plays the map's frontier level the number of times asked, a line for each;
// started again it is still signed in and goes on from the new frontier.
TEST_F(AutoplayE2e, TheBotSignsUpPlaysTheFirstLevelsFromTheMapAndIsRememberedNextTime) {
    ASSERT_TRUE(server_.Started());
    ProgramRun run = Tour({"--outbox", server_.outbox().string(), "--levels", "2"});
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_TRUE(run.Printed("signed up as bot")) << run.Dump();
    EXPECT_TRUE(run.Printed("opened the verification link in ")) << run.Dump();
    auto levels = LevelLines(run);
    ASSERT_EQ(levels.size(), 2u) << run.Dump();
    EXPECT_EQ(levels[0].level, 1);
    EXPECT_EQ(levels[0].result, "won") << "level 1 is the easiest";
    EXPECT_GT(levels[0].stars, 0);
    EXPECT_GT(levels[0].score, 0);
    // The map's frontier: the next level after a win, the same one after a loss.
    EXPECT_EQ(levels[1].level, 2);
    const int frontier = levels[1].result == "won" ? 3 : 2;

    run = Tour({"--levels", "1"});
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_TRUE(run.Printed("signed in as ")) << run.Dump();
    EXPECT_TRUE(run.Printed("(remembered)")) << run.Dump();
    EXPECT_FALSE(run.Printed("signed up")) << run.Dump();
    levels = LevelLines(run);
    ASSERT_EQ(levels.size(), 1u) << run.Dump();
    EXPECT_EQ(levels[0].level, frontier);
}

// A new account the tour cannot verify (no outbox, or an outbox that is not there), an option
// out of range and a server that does not answer stop it with a failing status and say why. The
// cases share the device: from the second on the game remembers the account still unverified, whose
// mail the tour finds once it is given the outbox.
TEST_F(AutoplayE2e, WhatTheTourCannotDoItSaysAndARememberedUnverifiedAccountIsVerifiedLater) {
    ASSERT_TRUE(server_.Started());
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;     // on standard error
        const char* printed;  // on standard output
    };
    const std::string outbox = server_.outbox().string();
    const Case cases[] = {
        {{}, 1, "pass --outbox DIR", "signed up as bot"},
        {{"--outbox", (device_.path() / "no-such-folder").string()},
         1,
         "cannot be read",
         "is not verified yet"},
        {{"--levels", "0"}, 2, "--levels", ""},
        {{"--outbox", outbox, "--levels", "1"}, 0, "", "level 1: "},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Tour(c.args);
        EXPECT_EQ(run.status, c.status) << c.says << "\n" << run.Dump();
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.Dump();
        if (*c.printed)
            EXPECT_TRUE(run.Printed(c.printed)) << run.Dump();
        else
            EXPECT_TRUE(run.lines.empty()) << run.Dump();
    }

    // A server that does not answer (nothing listens on port 1).
    const ProgramRun away =
        RunToffola({"--headless", "--autoplay", "--server", "http://127.0.0.1:1/", "--data-dir",
                    (device_.path() / "away").string()},
                   device_.path(), kBoundMs);
    EXPECT_EQ(away.status, 1) << away.Dump();
    EXPECT_NE(away.err.find("sign-up failed: no answer from the server at http://127.0.0.1:1/"),
              std::string::npos)
        << away.Dump();
}

}  // namespace
}  // namespace Toffola::Testing

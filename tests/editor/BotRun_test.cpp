#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "editor/BotRun.h"

namespace Toffola::Editor {
namespace {

namespace fs = std::filesystem;

// Stands in for the game's process: a shell script that ends as a game may (a result line, a
// crash, a line that is not a result). The run is followed by polling, never waited on.
class BotRunTest : public testing::Test {
  protected:
    BotRunTest()
        : dir_(fs::temp_directory_path() /
               ("toffola-bot-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(dir_);
    }
    ~BotRunTest() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A program whose game on seed S runs `body` (a shell script; $5 is the seed).
    std::string Program(const std::string& body) const {
        const auto path = dir_ / "game.sh";
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }

    // Polls the run as the editor's frames do (each poll returns at once), up to a bound.
    static bool Finish(BotRun& run) {
        for (long i = 0; i < 50'000'000 && run.running(); ++i)
            run.Poll();
        return !run.running();
    }

    fs::path dir_;
};

TEST_F(BotRunTest, WinsLossesStallsAndCrashesAreToldApart) {
    struct Case {
        const char* what;
        const char* body;
        int wins, losses, stalled, crashes;
    };
    const Case cases[] = {
        {"won games", "echo 1 4 3 0", 5, 0, 0, 0},
        {"lost games", "echo 0 0 0 0", 0, 5, 0, 0},
        {"games that never settle", "echo 0 0 0 3", 0, 0, 5, 0},
        {"killed games", "kill -SEGV $$", 0, 0, 0, 5},
        {"games that end without a result", "exit 0", 0, 0, 0, 5},
        {"games that fail", "echo 1 4 3 0; exit 1", 0, 0, 0, 5},
        {"a bad level's status", "echo 0 0 0 2", 0, 0, 0, 5},
        {"odd seeds crash, even ones win",
         "if [ $(( $5 % 2 )) -eq 1 ]; then kill -KILL $$; fi; echo 1 2 1 0", 2, 0, 0, 3},
    };
    for (const Case& c : cases) {
        BotRun run;
        run.Start(Program(c.body), {}, "level.json", 5, 3);
        EXPECT_TRUE(run.running()) << c.what;
        ASSERT_TRUE(Finish(run)) << c.what;
        const auto& r = run.summary();
        EXPECT_EQ(r.done, 5) << c.what;
        EXPECT_EQ(r.wins, c.wins) << c.what;
        EXPECT_EQ(r.losses, c.losses) << c.what;
        EXPECT_EQ(r.stalled, c.stalled) << c.what;
        EXPECT_EQ(r.crashes, c.crashes) << c.what;
        EXPECT_EQ(!r.lastCrash.empty(), c.crashes > 0) << c.what;
    }
}

TEST_F(BotRunTest, TheMeansAreOverTheGamesTheyConcern) {
    BotRun run;
    // Seed 1 wins with 6 moves left and 3 stars, seed 2 with 2 and 1 star, seed 3 is lost, seed 4
    // never settles (with 2 stars), seed 5 crashes.
    run.Start(Program("case $5 in 1) echo 1 6 3 0;; 2) echo 1 2 1 0;; 3) echo 0 0 0 0;;"
                      " 4) echo 0 0 2 3;; *) kill -SEGV $$;; esac"),
              {}, "level.json", 5, 2);
    ASSERT_TRUE(Finish(run));
    EXPECT_DOUBLE_EQ(run.summary().meanMovesLeft, 4.0) << "over the games won";
    EXPECT_DOUBLE_EQ(run.summary().meanStars, 6.0 / 4) << "over the games that did not crash";
}

TEST_F(BotRunTest, StoppingEndsTheGamesUnderWay) {
    BotRun run;
    run.Start(Program("sleep 30; echo 1 1 1 0"), {}, "level.json", 4, 4);
    run.Poll();
    EXPECT_TRUE(run.running());
    run.Stop();
    EXPECT_FALSE(run.running());
    EXPECT_EQ(run.summary().wins, 0);
}

TEST_F(BotRunTest, AProgramThatCannotStartIsACrashOfEachGame) {
    BotRun run;
    run.Start((dir_ / "missing").string(), {}, "level.json", 2, 2);
    ASSERT_TRUE(Finish(run));
    EXPECT_EQ(run.summary().crashes, 2);
}

}  // namespace
}  // namespace Toffola::Editor

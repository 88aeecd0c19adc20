/*
 * Checks the statistics of bot-played levels by two routes. RunStats starts the built program
 * through a shell and hands back its exit status and both output streams, while one test calls
 * LevelsStats::Run in this process and does the set-up that call needs itself. On both routes
 * Lines turns the printed text into JSON values for the checks. To compare the sums with games
 * whose ends are known, one test points the program at a temporary resources folder with fixture
 * levels in it.
 */
#include "app/LevelsStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "app/ScratchDataDir.h"
#include "level_play/TargetRegistry.h"
#include "platform/core/Log.h"
#include "platform/storage/Resources.h"

namespace Toffola::Tests {
namespace {

using App::LevelsStats;
using json = nlohmann::ordered_json;

// Both the default for RunStats and the folder FixtureResources copies from.
const std::string kResources = std::string(TOFFOLA_SOURCE_DIR) + "/Resources";

struct Output {
    // Stays -1 when the pipe can't be opened. An exit code lies between 0 and 255, so a run that
    // never started matches no expected status.
    int status = -1;
    std::string out;
    std::string err;
};

// The program itself, standard output and error apart.
Output RunStats(const std::string& args, const std::string& resources = kResources) {
    // The process id keeps test processes running side by side out of each other's file. Within
    // one process the runs follow one another, and each removes the file when it is done.
    const auto errPath = std::filesystem::temp_directory_path() /
                         ("toffola-stats-err-" + std::to_string(::getpid()) + ".txt");
    // Only standard error goes to the file, so the pipe carries standard output alone. The shell
    // splits args at spaces, which lets one string hold several options.
    const std::string commandLine = std::string(TOFFOLA_BINARY) + " levels stats --resources " +
                                    resources + " " + args + " 2>" + errPath.string();
    Output result;
    FILE* pipe = ::popen(commandLine.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    // fread returns 0 at the end of the output, which ends the loop. Appending exactly n bytes
    // matters because the buffer has no terminator and the last read is usually short.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        result.out.append(buffer.data(), n);
    // pclose waits for the program to end, so the error file is complete when it is read below.
    // The pipe is drained first, or the program could block on a full one.
    result.status = WEXITSTATUS(::pclose(pipe));
    std::ifstream err(errPath);
    std::stringstream text;
    text << err.rdbuf();
    result.err = text.str();
    std::filesystem::remove(errPath);
    return result;
}

// A line that is not JSON makes parse throw, so stray text on standard output fails the calling
// test.
std::vector<json> Lines(const std::string& text) {
    std::vector<json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(json::parse(line));
    return lines;
}

TEST(LevelsStats, PrintsTheLineOfALevel) {
    const auto run = RunStats("--games 2 --level 1");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    const auto& line = lines[0];
    // ordered_json keeps the keys as they stand in the text, so this compares their order as well
    // as their names.
    std::vector<std::string> keys;
    for (const auto& [key, value] : line.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"level", "games", "wins", "winRate", "meanMoves",
                                              "meanScore", "meanStars", "stalled"}));
    EXPECT_EQ(line["level"], 1);
    EXPECT_EQ(line["games"], 2);
    EXPECT_DOUBLE_EQ(line["winRate"].get<double>(), line["wins"].get<int>() / 2.0);
    EXPECT_GT(line["meanMoves"].get<double>(), 0.0);
    EXPECT_GT(line["meanScore"].get<double>(), 0.0);
    EXPECT_EQ(line["stalled"], 0);
}

// Every game runs in a process of its own: the same seeds give the same lines twice, however
// many run at once and in whatever order the levels are asked for, and the lines come in level
// order.
TEST(LevelsStats, TheSameSeedsGiveTheSameLinesWhateverRunsAtOnce) {
    // Run is called here without the program's own start-up, so the resources root and the target
    // classes have to be in place first.
    Platform::Resources::SetRoot(kResources);
    Scripts::TargetScripts::TargetRegistry::Register();
    // The console setting outlives this test, so the old value is kept and put back once both runs
    // are over.
    const bool console = Platform::Log::consoleOutput();
    Platform::Log::SetConsoleOutput(false);
    App::ScratchDataDir scratch;
    auto run = [](std::vector<int> levels, int jobs) {
        std::ostringstream out, err;
        EXPECT_EQ(LevelsStats::Run(levels, 2, jobs, out, err), 0) << err.str();
        return out.str();
    };
    // The two runs differ in the order of the levels and in the number of jobs, 1 against 4, and
    // must still give equal text.
    const std::string one = run({3, 1, 2}, 1);
    const std::string many = run({1, 2, 3}, 4);
    Platform::Log::SetConsoleOutput(console);
    EXPECT_EQ(one, many);
    // Equal texts could both be in the wrong order, so the lines are checked too: levels asked for
    // as 3, 1, 2 must come out as 1, 2, 3.
    const auto lines = Lines(many);
    ASSERT_EQ(lines.size(), 3u) << many;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i]["level"], i + 1);
        EXPECT_EQ(lines[i]["games"], 2);
    }
}

// A resources folder holding the shipped one's items and settings with the fixture levels of
// tests/app/fixtures in place of the shipped levels. Copies: the resource store refuses links
// that lead out of its folder.
class FixtureResources {
  public:
    FixtureResources()
        : root_(std::filesystem::temp_directory_path() /
                ("toffola-stats-fixture-" + std::to_string(::getpid()))) {
        namespace fs = std::filesystem;
        // Clears what an earlier process with the same id may have left. copy_file, used below
        // without an overwrite option, fails on a file that exists.
        fs::remove_all(root_);
        fs::create_directories(root_ / "Levels");
        for (const auto& entry : fs::directory_iterator(kResources))
            if (entry.path().filename() != "Levels")
                fs::copy(entry.path(), root_ / entry.path().filename(),
                         fs::copy_options::recursive);
        // The one file of the shipped Levels folder that is carried over; the fixture files join
        // it.
        fs::copy_file(fs::path(kResources) / "Levels/TargetEditorScriptable.json",
                      root_ / "Levels/TargetEditorScriptable.json");
        for (const auto& entry :
             fs::directory_iterator(fs::path(TOFFOLA_SOURCE_DIR) / "tests/app/fixtures"))
            fs::copy_file(entry.path(), root_ / "Levels" / entry.path().filename());
    }
    // The error_code form reports a failed removal without throwing, since an exception leaving a
    // destructor would end the test program.
    ~FixtureResources() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would name the same folder, and whichever object went first would delete it under the
    // other.
    FixtureResources(const FixtureResources&) = delete;
    FixtureResources& operator=(const FixtureResources&) = delete;

    std::string path() const { return root_.string(); }

  private:
    std::filesystem::path root_;
};

// The fixture level is a 4 x 3 field of two colours with two moves to score 750. The bot's
// games on it end differently by seed: won, lost, or stalled in a cascade that never settles (two
// colours keep lining up, marmalades among them) until the wait bound of 600 game seconds.
TEST(LevelsStats, SumsUpEverySeedsGameAsItEnded) {
    struct KnownGame {
        bool won, stalled;
        int moves, score, stars;
    };
    // Seeds 1 to 5, in order.
    const std::vector<KnownGame> known{{false, false, 2, 780, 3},
                                       {false, true, 2, 53040, 3},
                                       {false, false, 2, 660, 0},
                                       {false, true, 1, 101950, 3},
                                       {true, false, 1, 4790, 3}};
    const int games = static_cast<int>(known.size());
    int wins = 0, stalled = 0;
    double moves = 0, score = 0, stars = 0;
    // Stalled games count in the means like finished ones. The five games give 1 win, 2 stalls, 8
    // moves, a score of 161220 and 12 stars, so means of 1.6 moves, 32244 points and 2.4 stars.
    for (const auto& game : known) {
        wins += game.won ? 1 : 0;
        stalled += game.stalled ? 1 : 0;
        moves += game.moves;
        score += game.score;
        stars += game.stars;
    }

    // Has to live until the program has ended, because its destructor deletes the folder the
    // program reads.
    FixtureResources fixture;
    const auto run =
        RunStats("--games " + std::to_string(games) + " --level 1 --jobs 5", fixture.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    const auto& line = lines[0];
    EXPECT_EQ(line["games"], games);
    EXPECT_EQ(line["wins"], wins);
    EXPECT_DOUBLE_EQ(line["winRate"].get<double>(), static_cast<double>(wins) / games);
    EXPECT_EQ(line["stalled"], stalled);
    EXPECT_DOUBLE_EQ(line["meanMoves"].get<double>(), moves / games);
    EXPECT_DOUBLE_EQ(line["meanScore"].get<double>(), score / games);
    EXPECT_DOUBLE_EQ(line["meanStars"].get<double>(), stars / games);
}

// The message is only a part of the expected error line: the option at fault, or the level file
// that can't be read.
struct BadCase {
    const char* name;
    std::string args;
    std::string message;
};

class LevelsStatsBadInput : public testing::TestWithParam<BadCase> {};

// Standard output must stay empty, so bad input is refused before any level line is printed.
// Counting newlines also requires the message to end in one.
TEST_P(LevelsStatsBadInput, ExitsTwoWithOneLine) {
    const auto& c = GetParam();
    const auto run = RunStats(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
}

// The last argument names each case after its name field. GoogleTest takes only letters, digits
// and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelsStatsBadInput,
    testing::Values(BadCase{"NoGames", "--games 0", "--games"},
                    BadCase{"GamesNotANumber", "--games many", "--games"},
                    BadCase{"LevelZero", "--level 0", "--level"},
                    BadCase{"UnknownOption", "--speed 3", "--speed"},
                    BadCase{"MissingLevel", "--games 1 --level 999", "Level_999.json"}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Toffola::Tests

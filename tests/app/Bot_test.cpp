#include "app/Bot.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/LevelsStats.h"
#include "app/SimGame.h"
#include "app/SimScript.h"
#include "level_play/LevelEnd.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/app/support/ShippedGameTest.h"

namespace Toffola::App {
// Failure messages name the squares of a move.
void PrintTo(const Bot::Move& m, std::ostream* os) {
    *os << "(" << m.col1 << "," << m.row1 << ")-(" << m.col2 << "," << m.row2 << ")";
    if (m.value != 0) *os << " worth " << m.value;
}
}  // namespace Toffola::App

namespace Toffola::Tests {
namespace {

using App::Bot;
using App::LevelsStats;
using App::SimGame;
using json = nlohmann::json;

class BotTest : public ShippedGameTest {
  protected:
    // Starts level `level` and paints the board as `script` says.
    void Begin(int level, const std::string& script) {
        SimGame::Settings settings;
        settings.level = level;
        game_ = std::make_unique<SimGame>(settings, out_, err_);
        ASSERT_EQ(game_->Start(), SimGame::kOk);
        std::istringstream in(script);
        std::string error;
        auto parsed = App::SimScript::Parse(in, "board", error);
        ASSERT_TRUE(parsed) << error;
        for (auto& command : parsed->commands) {
            App::SimScript one;
            one.commands.push_back(command);
            // Run prints an end line per call; only the board matters here.
            ASSERT_EQ(game_->Run(one), SimGame::kOk) << err_.str();
        }
    }

    static json LastLine(const std::string& text) {
        const auto end = text.find_last_not_of('\n');
        const auto from = text.rfind('\n', end);
        return json::parse(text.substr(from == std::string::npos ? 0 : from + 1));
    }

    std::ostringstream out_, err_;
    std::unique_ptr<SimGame> game_;
};

// Colour (col + 2 row) mod 4 over the first `rows` rows of a 9 x 9 board: nothing lines up and
// no swap lines anything up. `extra` paints over it.
std::string Quiet(const std::string& extra, int rows = 9) {
    std::string script;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 9; ++c)
            script += "paint " + std::to_string(c) + " " + std::to_string(r) + " NONE " +
                      std::to_string((c + 2 * r) % 4) + "\n";
    return script + extra;
}

struct BoardCase {
    const char* name;
    std::string paint;
    Bot::Move expected;  // value not compared
    int level = 8;       // level 8 has a row of holes, row 4
    int rows = 9;        // the rows painted quiet
};

void PrintTo(const BoardCase& c, std::ostream* os) {
    *os << c.name;
}

class BotChoice : public BotTest, public testing::WithParamInterface<BoardCase> {};

TEST_P(BotChoice, TakesTheSwapTheGameValuesMost) {
    const auto& c = GetParam();
    Begin(c.level, Quiet(c.paint, c.rows));
    Bot bot(*game_);
    const auto move = bot.BestMove();
    ASSERT_TRUE(move);
    EXPECT_EQ(*move, c.expected);
    EXPECT_GT(move->value, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, BotChoice,
    testing::Values(
        // Swapping (2, 0) and (2, 1) lines up three 0s on row 0.
        BoardCase{"TheOnlyLine",
                  "paint 0 0 NONE 0\npaint 1 0 NONE 0\npaint 2 0 NONE 1\npaint 3 0 NONE 2\n"
                  "paint 2 1 NONE 0\npaint 1 1 NONE 3\npaint 3 1 NONE 3\n",
                  {2, 0, 2, 1, 0}},
        // Row 0 reads 0 0 1 0 with a 0 under the 1: swapping them makes a four (a striped
        // item), which beats the threes of (2, 0)-(3, 0) and of rows 6 and 7.
        BoardCase{"AFourBeatsAThree",
                  "paint 0 0 NONE 0\npaint 1 0 NONE 0\npaint 2 0 NONE 1\npaint 3 0 NONE 0\n"
                  "paint 4 0 NONE 2\npaint 2 1 NONE 0\npaint 0 6 NONE 1\npaint 2 7 NONE 1\n",
                  {2, 0, 2, 1, 0}},
        // Two striped items side by side set each other off without a line.
        BoardCase{"AStripedPair",
                  "paint 3 3 VERTICAL_STRIPED 1\npaint 4 3 HORIZONTAL_STRIPED 2\n",
                  {3, 3, 4, 3, 0}},
        // A multicolour with a time bomb clears nothing; with the plain 0 at (2, 3) it clears
        // the most items (twenty 0s against sixteen 3s above it; row 4 is holes).
        BoardCase{"AMulticolourSkipsATimeBomb",
                  "paint 3 3 MULTICOLOR 1\npaint 4 3 TimeBomb 2\n",
                  {2, 3, 3, 3, 0}},
        // Level 3 counts sugar layers, which cover rows 3 - 5. Swapping (8, 4) and (8, 5) lines
        // up three 2s on sugar; swapping (2, 7) and (2, 8) makes a four of 1s on row 8, a bigger
        // group lower down that clears no sugar.
        BoardCase{"ALineOnTheTargetsLayersBeatsABiggerGroup",
                  "paint 6 4 NONE 2\npaint 7 4 NONE 2\npaint 8 4 NONE 0\npaint 8 5 NONE 2\n"
                  "paint 8 3 NONE 1\npaint 0 8 NONE 1\npaint 1 8 NONE 1\npaint 2 8 NONE 3\n"
                  "paint 3 8 NONE 1\npaint 2 7 NONE 1\n",
                  {8, 4, 8, 5, 0},
                  3},
        // Level 6 counts the solid blocks on row 8, columns 1 - 7 (their squares hold no item).
        // Swapping (4, 6) and (4, 7) lines up three 0s on row 7 beside three of them; swapping
        // (6, 0) and (6, 1) makes a four of 1s on row 0 that touches none.
        BoardCase{"ALineBesideTheTargetsObstaclesBeatsABiggerGroup",
                  "paint 0 8 NONE 0\npaint 8 8 NONE 0\npaint 2 7 NONE 0\npaint 3 7 NONE 0\n"
                  "paint 4 7 NONE 1\npaint 4 6 NONE 0\npaint 4 0 NONE 1\npaint 5 0 NONE 1\n"
                  "paint 6 0 NONE 2\npaint 7 0 NONE 1\npaint 6 1 NONE 1\n",
                  {4, 6, 4, 7, 0},
                  6,
                  8}),
    [](const testing::TestParamInfo<BoardCase>& info) { return info.param.name; });

TEST_F(BotTest, FindsNoSwapOnABoardWithoutOneAndLeavesTheBoardAsItWas) {
    Begin(8, Quiet(""));
    Bot bot(*game_);
    EXPECT_FALSE(bot.BestMove());
    EXPECT_FALSE(bot.HintMove());
    // Trying every swap on the board itself put every item back.
    App::SimScript dump;
    dump.commands.push_back({1, "dump", {}, {}, 0.0});
    out_.str("");
    game_->Run(dump);
    const json board = json::parse(out_.str().substr(0, out_.str().find('\n')));
    for (const auto& cell : board["cells"]) {
        if (cell["square"] == "NONE") continue;
        const int c = cell["c"], r = cell["r"];
        EXPECT_EQ(cell["item"]["color"], (c + 2 * r) % 4) << cell;
    }
}

TEST_F(BotTest, WinsASmallShippedLevelAndBooksTheResult) {
    const auto game = LevelsStats::PlayGame(1, 1, out_);
    ASSERT_EQ(game.status, SimGame::kOk) << out_.str();
    EXPECT_TRUE(game.won);
    const json end = LastLine(out_.str());
    EXPECT_EQ(end["event"], "end");
    EXPECT_EQ(end["state"], "Win");
    EXPECT_EQ(end["target"], true);
    EXPECT_GE(end["stars"].get<int>(), 1);
    EXPECT_EQ(end["stars"], game.stars);
    EXPECT_EQ(end["limit"], 0);  // the level end turned the moves left into bonuses
    // The won level's end sequence booked its stars and best score for the guest.
    EXPECT_EQ(Platform::PlayerPrefs::GetInt(Scripts::Level::LevelEnd::StarsKey(1)), game.stars);
    EXPECT_EQ(Platform::PlayerPrefs::GetInt(Scripts::Level::LevelEnd::ScoreKey(1)), game.score);
    EXPECT_NE(out_.str().find("\"state\":\"PreWinAnimations\""), std::string::npos);
}

}  // namespace
}  // namespace Toffola::Tests

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/SimGame.h"
#include "app/SimScript.h"
#include "tests/app/support/ShippedGameTest.h"

namespace Toffola::Tests {
namespace {

using App::SimGame;
using json = nlohmann::json;

// A marmalade as the simulator's board shows it: the colour it was formed in or painted with.
class SimMarmaladeTest : public ShippedGameTest {
  protected:
    // Runs `script` on level 8 (no tutorial, five colours) painted quiet first: colours
    // (col + 2 row) mod 4, so colour 4 is only where the script puts it. The last board dumped.
    json LastBoard(const std::string& script) {
        std::string quiet;
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c)
                if (r != 4)  // row 4 of level 8 is holes
                    quiet += "paint " + std::to_string(c) + " " + std::to_string(r) + " NONE " +
                             std::to_string((c + 2 * r) % 4) + "\n";
        std::istringstream in(quiet + script + "dump\n");
        std::string error;
        auto parsed = App::SimScript::Parse(in, "test", error);
        EXPECT_TRUE(parsed) << error;
        std::ostringstream out, err;
        SimGame::Settings settings;
        settings.level = 8;
        SimGame game(settings, out, err);
        EXPECT_EQ(game.Start(), SimGame::kOk) << err.str();
        EXPECT_EQ(game.Run(*parsed), SimGame::kOk) << err.str();
        json board;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);)
            if (auto j = json::parse(line); j["event"] == "board") board = j;
        return board;
    }

    static std::vector<int> MarmaladeColours(const json& board) {
        std::vector<int> colours;
        for (const auto& cell : board["cells"])
            if (!cell["item"].is_null() && cell["item"]["type"] == "MARMALADE")
                colours.push_back(cell["item"]["color"]);
        return colours;
    }
};

TEST_F(SimMarmaladeTest, PaintGivesAMarmaladeTheColourAskedFor) {
    const json board = LastBoard("paint 6 7 MARMALADE 3\n");
    EXPECT_EQ(MarmaladeColours(board), std::vector<int>{3});
}

// Swapping (4, 3) into (3, 3) closes a square of four 4s: it forms a marmalade of colour 4.
TEST_F(SimMarmaladeTest, AMarmaladeFormedFromASquareOfFourKeepsTheirColour) {
    const json board = LastBoard(
        "paint 2 2 NONE 4\npaint 3 2 NONE 4\npaint 2 3 NONE 4\npaint 4 3 NONE 4\n"
        "swap 4 3 3 3\n");
    EXPECT_EQ(MarmaladeColours(board), std::vector<int>{4});
}

}  // namespace
}  // namespace Toffola::Tests

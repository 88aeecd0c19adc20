#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/LevelFile.h"
#include "app/SimGame.h"
#include "app/SimScript.h"
#include "tests/app/support/ShippedGameTest.h"

namespace Toffola::Tests {
namespace {

using App::SimGame;
using json = nlohmann::json;

class SimLevelExitTest : public ShippedGameTest {};

// The result panel's buttons reload the scene; the simulator's run goes on in the new one.
TEST_F(SimLevelExitTest, RetryOnTheResultPanelPlaysTheLevelAgain) {
    std::string reason;
    SimGame::Settings settings;
    settings.levelRecord = App::LevelFile::Read(
        std::string(TOFFOLA_SOURCE_DIR) + "/tests/scenes/fixtures/quick_win.json", reason);
    ASSERT_TRUE(settings.levelRecord) << reason;
    std::istringstream in(
        "swap 2 4 2 3\nwait-for MenuComplete\nclick MenuComplete/Panel/Retry\ndump\n");
    std::string error;
    auto script = App::SimScript::Parse(in, "retry", error);
    ASSERT_TRUE(script) << error;
    std::ostringstream out, err;
    SimGame game(settings, out, err);
    ASSERT_EQ(game.Start(), SimGame::kOk);
    ASSERT_EQ(game.Run(*script), SimGame::kOk) << err.str() << out.str();
    std::vector<json> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);)
        lines.push_back(json::parse(line));
    const auto won = std::find_if(lines.begin(), lines.end(),
                                  [](const json& j) { return j.value("state", "") == "Win"; });
    ASSERT_NE(won, lines.end());
    const auto board = std::find_if(won, lines.end(),
                                    [](const json& j) { return j["event"] == "board"; });
    ASSERT_NE(board, lines.end());
    EXPECT_EQ((*board)["state"], "Playing");
    EXPECT_EQ((*board)["score"], 0);
    EXPECT_EQ((*board)["moveID"], 0);
    EXPECT_EQ(lines.back()["event"], "end");
    EXPECT_EQ(lines.back()["state"], "Playing");
}

}  // namespace
}  // namespace Toffola::Tests

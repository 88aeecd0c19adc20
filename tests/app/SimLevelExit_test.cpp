#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/LevelFile.h"
#include "app/SimGame.h"
#include "app/SimScript.h"
#include "progress/GuestRecord.h"
#include "tests/app/support/ShippedGameTest.h"

namespace Toffola::Tests {
namespace {

using App::SimGame;
using json = nlohmann::json;

class SimLevelExitTest : public ShippedGameTest {
  protected:
    // Plays the fixture level `file` with `commands`; the output's lines.
    std::vector<json> Play(const std::string& file, const std::string& commands) {
        std::string reason;
        SimGame::Settings settings;
        settings.levelRecord = App::LevelFile::Read(
            std::string(TOFFOLA_SOURCE_DIR) + "/tests/scenes/fixtures/" + file, reason);
        EXPECT_TRUE(settings.levelRecord) << reason;
        std::istringstream in(commands);
        std::string error;
        auto script = App::SimScript::Parse(in, file, error);
        EXPECT_TRUE(script) << error;
        std::ostringstream out, err;
        SimGame game(settings, out, err);
        EXPECT_EQ(game.Start(), SimGame::kOk);
        EXPECT_EQ(game.Run(*script), SimGame::kOk) << err.str() << out.str();
        std::vector<json> lines;
        std::istringstream text(out.str());
        for (std::string line; std::getline(text, line);)
            lines.push_back(json::parse(line));
        return lines;
    }
};

// A lost level: the continue offer, given up, the failed menu; its retry plays the level again
// in a fresh scene (a life spent) and the simulator's run goes on there.
TEST_F(SimLevelExitTest, GivingUpAndRetryingFromTheFailedMenuPlaysTheLevelAgain) {
    const auto lines = Play("quick_loss.json",
                            "swap 2 4 2 3\nwait-for PreFailed/Image/Banner/Buttons/GiveUp\nscene\n"
                            "click PreFailed/Image/Banner/Buttons/GiveUp\n"
                            "wait-for MenuFailed/Image/Retry\nscene\nclick MenuFailed/Image/Retry\n"
                            "dump\n");
    std::vector<std::string> states;
    std::vector<json> scenes;
    for (const json& j : lines) {
        if (j["event"] == "state") states.push_back(j["state"]);
        if (j["event"] == "scene") scenes.push_back(j);
    }
    const std::vector<std::string> order{"PreFailed", "GameOver", "Map", "PrepareGame"};
    auto at = states.begin();
    for (const std::string& state : order) {
        at = std::find(at, states.end(), state);
        EXPECT_NE(at, states.end()) << state;
    }
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["popups"], json::array({"PreFailed"}));
    EXPECT_EQ(scenes[1]["popups"], json::array({"MenuFailed"}));
    const auto board = std::find_if(lines.begin(), lines.end(),
                                    [](const json& j) { return j["event"] == "board"; });
    ASSERT_NE(board, lines.end());
    EXPECT_EQ((*board)["state"], "Playing");
    EXPECT_EQ((*board)["score"], 0);
    EXPECT_EQ((*board)["moveID"], 0);
    EXPECT_EQ(lines.back()["state"], "Playing");
    EXPECT_EQ(Scripts::Core::GuestRecord::User().Life, 4);
}

// A won level from a file has no level after it: the complete menu offers the map only, and
// the run goes on on the guest's map.
TEST_F(SimLevelExitTest, TheCompleteMenuOfALevelFromAFileLeadsToTheMap) {
    const auto lines = Play("quick_win.json",
                            "swap 2 4 2 3\nwait-for MenuComplete/Image/Map\nscene\n"
                            "click MenuComplete/Image/Map\nwait-for Level_1\nscene\n");
    std::vector<json> scenes;
    for (const json& j : lines)
        if (j["event"] == "scene") scenes.push_back(j);
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["name"], "game");
    EXPECT_EQ(scenes[0]["popups"], json::array({"MenuComplete"}));
    EXPECT_EQ(scenes[1]["name"], "map");
}

}  // namespace
}  // namespace Toffola::Tests

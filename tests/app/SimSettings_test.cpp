#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include "tests/scenes/support/ScreenTempDir.h"

namespace Toffola::Tests {
namespace {

using json = nlohmann::json;

const std::string kResources = std::string(TOFFOLA_SOURCE_DIR) + "/Resources";

using DataFolder = Testing::ScreenTempDir;

struct SimRun {
    int status = -1;
    std::string out;
    std::vector<json> Events(const std::string& name) const {
        std::vector<json> found;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            const json parsed = json::parse(line, nullptr, false);
            if (parsed.is_object() && parsed.value("event", "") == name) found.push_back(parsed);
        }
        return found;
    }
};

// The program started afresh on `data`, as a player starts the game again: each run is a new
// process reading the key-value store from its file.
SimRun Simulate(const DataFolder& data, const std::string& script, const std::string& args) {
    const std::string path = data.File("script.txt");
    std::ofstream(path) << script;
    const std::string line = std::string(TOFFOLA_BINARY) + " sim --resources " + kResources +
                             " --data-dir " + data.File("") + " --max-seconds 60 " + args +
                             " --script " + path + " 2>/dev/null";
    SimRun run;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    run.status = WEXITSTATUS(::pclose(pipe));
    return run;
}

json Settings(bool sound, bool music, bool fullscreen, const char* itemSet) {
    return {{"sound", sound}, {"music", music}, {"fullscreen", fullscreen}, {"itemSet", itemSet}};
}

json Shown(const SimRun& run, std::size_t i) {
    const auto lines = run.Events("settings");
    if (i >= lines.size()) return {};
    json shown = lines[i];
    shown.erase("t");
    shown.erase("event");
    return shown;
}

// The four switches of the settings popup on the map, switched by the pointer, hold after the
// game is started again: the mixer, the window and the item set are as they were left, the
// popup's switches show it, and F11 then flips the window back and is kept as well.
TEST(SimSettings, TheSwitchesHoldAcrossARestartOnTheSameDataFolder) {
    DataFolder data;
    const SimRun first = Simulate(data,
                                  "settings\n"
                                  "click SettingsButton\n"
                                  "click Settings/Image/Sound\n"
                                  "click Settings/Image/Music\n"
                                  "click Settings/Image/Fullscreen\n"
                                  "click Settings/Image/ItemSet\n"
                                  "settings\n",
                                  "--scene map");
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(Shown(first, 0), Settings(true, true, false, "standard")) << first.out;
    EXPECT_EQ(Shown(first, 1), Settings(false, false, true, "colour-blind")) << first.out;

    const SimRun second = Simulate(data,
                                   "settings\n"
                                   "click SettingsButton\n"
                                   "wait-for Settings/Image/Sound/Off\n"
                                   "wait-for Settings/Image/Music/Off\n"
                                   "key F11\n"
                                   "settings\n",
                                   "--scene map");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(Shown(second, 0), Settings(false, false, true, "colour-blind")) << second.out;
    EXPECT_EQ(Shown(second, 1), Settings(false, false, false, "colour-blind")) << second.out;

    // A level started from the command line reads the same store.
    const SimRun level = Simulate(data, "key Alt+Return\nsettings\n", "--level 8");
    ASSERT_EQ(level.status, 0) << level.out;
    EXPECT_EQ(Shown(level, 0), Settings(false, false, true, "colour-blind")) << level.out;
}

std::vector<std::string> Popups(const SimRun& run, std::size_t i) {
    const auto scenes = run.Events("scene");
    return i < scenes.size() ? scenes[i]["popups"].get<std::vector<std::string>>()
                             : std::vector<std::string>{"(no scene line)"};
}

// The states the level went through once it was first played.
std::vector<std::string> States(const SimRun& run) {
    std::vector<std::string> states;
    for (const json& line : run.Events("state"))
        if (!states.empty() || line["state"] == "Playing") states.push_back(line["state"]);
    return states;
}

// The back key closes only the popup on top: the boost shop opened from the level's popup goes
// first, then the level's popup; closing the settings on the map asks to log out, and the back key
// answers "no" there.
TEST(SimBackKey, ClosesThePopupOnTopOneAtATime) {
    DataFolder data;
    const SimRun run = Simulate(data,
                                "click Level_1\n"
                                "click MenuPlay/Image/Boosters/Boost3\n"
                                "scene\n"
                                "key Escape\n"
                                "scene\n"
                                "key Escape\n"
                                "scene\n"
                                "click SettingsButton\n"
                                "key Escape\n"
                                "scene\n"
                                "key Escape\n"
                                "scene\n",
                                "--scene map");
    ASSERT_EQ(run.status, 0) << run.out;
    using Names = std::vector<std::string>;
    EXPECT_EQ(Popups(run, 0), (Names{"MenuPlay", "BoostShop"})) << run.out;
    EXPECT_EQ(Popups(run, 1), (Names{"MenuPlay"}));
    EXPECT_EQ(Popups(run, 2), Names{});
    EXPECT_EQ(Popups(run, 3), (Names{"LogOut"}));
    EXPECT_EQ(Popups(run, 4), Names{});
}

// On a level the back key pauses and resumes; a popup over the level takes the back key
// instead of the pause; losing the window's focus pauses a level being played.
TEST(SimBackKey, PausesALevelAndTheFocusLossPausesItToo) {
    DataFolder data;
    const SimRun run = Simulate(data,
                                "key Escape\n"
                                "key Escape\n"
                                "popup LiveShop\n"
                                "key Escape\n"
                                "scene\n"
                                "unfocus\n",
                                "--level 8");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(States(run), (std::vector<std::string>{"Playing", "Pause", "Playing", "Pause"}))
        << run.out;
    EXPECT_EQ(Popups(run, 0), std::vector<std::string>{});
}

TEST(SimBackKey, AnUnknownKeyIsRefusedBeforeAnythingRuns) {
    DataFolder data;
    const SimRun run = Simulate(data, "key Banana\n", "--level 8");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.Events("settings").empty());
}

}  // namespace
}  // namespace Toffola::Tests

#include "app/SimCommand.h"

#include <gtest/gtest.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "app/ScratchDataDir.h"
#include "app/SimCommandTable.h"
#include "app/SimGame.h"
#include "app/SimScript.h"
#include "level_play/CrosssceneData.h"
#include "level_play/TargetRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Text.h"

namespace Toffola::Tests {
namespace {

using App::SimCommand;
using App::SimScript;
using json = nlohmann::ordered_json;  // keeps the order of the keys as printed

const std::string kResources = std::string(TOFFOLA_SOURCE_DIR) + "/Resources";

// Paints the 5 x 5 block at the top left so that no two side-by-side items share a colour:
// colour (col + 2 row) mod 4. Nothing in it lines up, and neither does any swap inside it.
std::string QuietBlock() {
    std::string script;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            script += "paint " + std::to_string(c) + " " + std::to_string(r) + " NONE " +
                      std::to_string((c + 2 * r) % 4) + "\n";
    return script;
}

// The quiet block with (2, 0) and (2, 1) arranged so that swapping them lines up three 0s on
// row 0: row 0 reads 0 0 1 2 ... and (2, 1) is 0.
std::string ReadyLine() {
    return QuietBlock() +
           "paint 0 0 NONE 0\npaint 1 0 NONE 0\npaint 2 0 NONE 1\npaint 3 0 NONE 2\n"
           "paint 2 1 NONE 0\npaint 1 1 NONE 3\npaint 3 1 NONE 3\n";
}

struct Run {
    int status = -1;
    std::vector<json> lines;
    std::string out;
    std::string err;

    std::vector<json> Events(const std::string& name) const {
        std::vector<json> found;
        for (const auto& line : lines)
            if (line.value("event", "") == name) found.push_back(line);
        return found;
    }
};

Run Simulate(const std::string& script, std::vector<std::string> args = {"--level", "8"}) {
    // Each `toffola sim` is a process of its own: what survives a scene reload starts fresh here
    // too, or levels played by earlier cases bring up the rate prompt.
    Scripts::Level::CrosssceneData::passLevelCounter = 0;
    Scripts::Level::CrosssceneData::win = false;
    Scripts::Level::CrosssceneData::openNextLevel = false;
    SimCommand command;
    CLI::App app;
    command.AddTo(app);
    std::vector<std::string> argv = {"sim", "--resources", kResources, "--script", "-"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::reverse(argv.begin(), argv.end());
    app.parse(argv);
    std::istringstream in(script);
    std::ostringstream out, err;
    Run run;
    run.status = command.Run(in, out, err);
    run.out = out.str();
    run.err = err.str();
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        run.lines.push_back(json::parse(line));
    return run;
}

TEST(SimCommand, AScriptedSwapIsPlayedAndReported) {
    auto run = Simulate(ReadyLine() + "swap 2 0 2 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto states = run.Events("state");
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back()["state"], "Playing");
    const auto swaps = run.Events("swap");
    ASSERT_EQ(swaps.size(), 1u);
    EXPECT_EQ(swaps[0]["accepted"], true);
    EXPECT_EQ(swaps[0]["moveID"], 1);
    EXPECT_EQ(swaps[0]["limit"], 24);
    const auto turns = run.Events("turnEnd");
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0]["moveID"], 1);
    EXPECT_GE(turns[0]["score"].get<int>(), 30);
    EXPECT_GE(turns[0]["passes"].get<int>(), 1);
    const auto boards = run.Events("board");
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0]["cells"].size(), 81u);
    EXPECT_EQ(boards[0]["moveID"], 1);
    for (const auto& cell : boards[0]["cells"])
        EXPECT_TRUE(cell["square"] == "NONE" || !cell["item"].is_null()) << cell;
    // Every line carries the game time first; the end line comes last.
    for (const auto& line : run.lines)
        EXPECT_EQ(line.begin().key(), "t");
    EXPECT_EQ(run.lines.back()["event"], "end");
    EXPECT_EQ(run.lines.back()["moveID"], 1);
    EXPECT_EQ(run.lines.back()["state"], "Playing");
}

// nowait hands the board back mid-move: the decision and the turn come while later commands
// run frames.
TEST(SimCommand, ASwapWithoutWaitingLeavesTheBoardMidMove) {
    auto run = Simulate(ReadyLine() + "swap 2 0 2 1 nowait\ndump\nframes 30\ndump\nidle\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> order;
    for (const auto& line : run.lines)
        if (line["event"] == "board" || line["event"] == "swap") order.push_back(line["event"]);
    // The first board is printed before the swap is decided.
    EXPECT_EQ(order, (std::vector<std::string>{"board", "swap", "board", "board"}));
    const auto boards = run.Events("board");
    ASSERT_EQ(boards.size(), 3u);
    EXPECT_EQ(boards[0]["moveID"], 0);
    EXPECT_EQ(boards[2]["moveID"], 1);
    EXPECT_EQ(run.Events("turnEnd").size(), 1u);
    // Thirty frames of game time passed between the first two.
    EXPECT_NEAR(boards[1]["t"].get<double>() - boards[0]["t"].get<double>(), 30.0 / 60.0, 1e-6);
    EXPECT_EQ(run.Events("swap")[0]["accepted"], true);
}

TEST(SimCommand, ASwapReturnedEarlyAndRefusedIsReportedWhenTheBoardRests) {
    auto run = Simulate(QuietBlock() + "swap 1 1 2 1 nowait\nidle\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto swaps = run.Events("swap");
    ASSERT_EQ(swaps.size(), 1u);
    EXPECT_EQ(swaps[0]["accepted"], false);
}

// Every swap of level 19 tried in turn, row by row, each as soon as the board rests: refused
// swaps come 0.15 s apart there, sooner than a refused swap slides back. A drag of an item still
// sliding once left it part-way between two squares that both named it, the square below waited
// for good, and every later swap was refused.
TEST(SimCommand, SwapsTriedFasterThanARefusedOneSlidesBackLeaveNoSquareWaitingForGood) {
    std::string script;
    int cell = 0;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const std::string at = std::to_string(c) + " " + std::to_string(r) + " ";
            if (c + 1 < 9)
                script += "swap " + at + std::to_string(c + 1) + " " + std::to_string(r) + "\n";
            if (r + 1 < 9)
                script += "swap " + at + std::to_string(c) + " " + std::to_string(r + 1) + "\n";
            if (++cell % 10 == 0) script += "dump\n";
            if (cell % 13 == 0) script += "hint\n";
        }
    auto run = Simulate(script, {"--level", "19", "--seed", "11"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.Events("error").empty()) << run.Events("error").front();
    EXPECT_NE(run.lines.back()["state"], "Playing") << "the level ends within its moves";
}

TEST(SimCommand, TextOfAPathThatFindsNothingStopsTheScript) {
    auto run = Simulate("text Nowhere\ndump\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "-:1: no active object at \"Nowhere\"\n");
    EXPECT_TRUE(run.Events("board").empty());
}

// A world label's text and colour (the time bomb's counter of level 4); an object with no label
// gives an empty text and no colour.
TEST(SimCommand, TextPrintsALabelsTextAndColour) {
    auto run = Simulate("text Timer\ntext AI\n", {"--level", "4"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto texts = run.Events("text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]["path"], "Timer");
    EXPECT_EQ(texts[0]["text"], "20");
    EXPECT_EQ(texts[0]["active"], true);
    EXPECT_EQ(texts[0]["color"], "#ffffffff");
    EXPECT_EQ(texts[1]["text"], "");
    EXPECT_TRUE(texts[1]["color"].is_null());
}

// A UI label, as the level screen's are: its text with its markup, and its colour.
TEST(SimGame, TextPrintsAUiLabelsTextAndColour) {
    App::ScratchDataDir data;
    Platform::Resources::SetRoot(kResources);
    Scripts::TargetScripts::TargetRegistry::Register();
    std::ostringstream out, err;
    {
        App::SimGame::Settings settings;
        settings.level = 8;
        App::SimGame game(settings, out, err);
        ASSERT_EQ(game.Start(), App::SimGame::kOk) << err.str();
        auto* label = Platform::GameObject::Create("Moves")->AddComponent<Platform::Text>();
        label->text = "<b>24</b>";
        label->color = Platform::Color::FromBytes(255, 128, 0, 200);
        EXPECT_EQ(game.Text("Moves"), App::SimGame::kOk);
    }
    Platform::Resources::SetRoot({});
    std::istringstream lines(out.str());
    json text;
    for (std::string line; std::getline(lines, line);)
        if (auto event = json::parse(line); event["event"] == "text") text = event;
    EXPECT_EQ(text["path"], "Moves");
    EXPECT_EQ(text["text"], "<b>24</b>");
    EXPECT_EQ(text["active"], true);
    EXPECT_EQ(text["color"], "#ff8000c8");
}

TEST(SimCommand, ASwapThatLinesUpNothingIsRefusedAndSpendsNoMove) {
    auto run = Simulate(QuietBlock() + "swap 1 1 2 1\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto swaps = run.Events("swap");
    ASSERT_EQ(swaps.size(), 1u);
    EXPECT_EQ(swaps[0]["accepted"], false);
    EXPECT_EQ(swaps[0]["moveID"], 0);
    EXPECT_EQ(swaps[0]["limit"], 25);
    EXPECT_TRUE(run.Events("turnEnd").empty());
}

TEST(SimCommand, TheSameSeedAndScriptPrintTheSameLines) {
    const std::string script = ReadyLine() + "swap 2 0 2 1\nwait 1.5\ndump\n";
    auto first = Simulate(script, {"--level", "8", "--seed", "7"});
    auto second = Simulate(script, {"--level", "8", "--seed", "7"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    auto other = Simulate(script, {"--level", "8", "--seed", "8"});
    EXPECT_NE(first.out, other.out);  // the seed decides the board
}

TEST(SimCommand, PaintAndDumpShowTheKindAndColour) {
    // Row 4 of level 8 is a row of holes.
    auto run = Simulate("paint 4 5 PACKAGE 2\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto boards = run.Events("board");
    ASSERT_EQ(boards.size(), 1u);
    const auto& hole = boards[0]["cells"][4 * 9 + 4];
    EXPECT_EQ(hole["square"], "NONE");
    EXPECT_TRUE(hole["item"].is_null());
    const auto& cell = boards[0]["cells"][5 * 9 + 4];
    EXPECT_EQ(cell["c"], 4);
    EXPECT_EQ(cell["r"], 5);
    EXPECT_EQ(cell["square"], "EmptySquare");
    EXPECT_EQ(cell["item"]["type"], "PACKAGE");
    EXPECT_EQ(cell["item"]["color"], 2);
}

TEST(SimCommand, AStripedItemSwappedIntoALineClearsItsRow) {
    // Rows 0-3 quiet; row 3 reads 0 0 1 under a horizontal striped 0 at (2, 2).
    std::string script;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 9; ++c)
            script += "paint " + std::to_string(c) + " " + std::to_string(r) + " NONE " +
                      std::to_string((c + 2 * r) % 4) + "\n";
    script +=
        "paint 2 2 HORIZONTAL_STRIPED 0\npaint 0 3 NONE 0\npaint 1 3 NONE 0\n"
        "paint 2 3 NONE 1\nswap 2 2 2 3\ndump\n";
    auto run = Simulate(script);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto turns = run.Events("turnEnd");
    ASSERT_EQ(turns.size(), 1u);
    // The whole of row 3 went, not only the three that lined up.
    EXPECT_GE(turns[0]["score"].get<int>(), 9 * 10);
    const auto boards = run.Events("board");
    ASSERT_EQ(boards.size(), 1u);
    for (const auto& cell : boards[0]["cells"])
        EXPECT_TRUE(cell["item"].is_null() || cell["item"]["type"] == "NONE") << cell;
    // Nothing went wrong on the way (level 8's note on its Stars target aside).
    for (const auto& log : run.Events("log"))
        EXPECT_NE(log["text"].get<std::string>().find("Stars"), std::string::npos) << log;
}

TEST(SimCommand, BoostsAreArmedAsTheirButtonsArmThem) {
    // ExtraMoves takes effect at once; an armed bomb fires on the next touch and spends no move.
    auto run = Simulate("boost ExtraMoves\nboost Bomb\ntouch 4 6\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto turns = run.Events("turnEnd");
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0]["moveID"], 0);
    EXPECT_EQ(turns[0]["limit"], 30);
    EXPECT_GE(turns[0]["score"].get<int>(), 10);
}

TEST(SimCommand, HintNamesAMoveOfTheBoard) {
    auto run = Simulate(ReadyLine() + "hint\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto hints = run.Events("hint");
    ASSERT_EQ(hints.size(), 1u);
    const auto& hint = hints[0];
    ASSERT_TRUE(hint["tipItem"].is_array()) << hint;
    ASSERT_EQ(hint["direction"].size(), 2u);
    EXPECT_EQ(std::abs(hint["direction"][0].get<int>()) + std::abs(hint["direction"][1].get<int>()),
              1);
    EXPECT_GE(hint["items"].size(), 3u);
}

struct BadCase {
    const char* name;
    std::string script;
    std::vector<std::string> args;
    std::string message;
};

class SimBadInput : public testing::TestWithParam<BadCase> {};

TEST_P(SimBadInput, NamesTheLineAndRunsNothing) {
    const auto& c = GetParam();
    auto run = Simulate(c.script, c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimBadInput,
    testing::Values(
        BadCase{"UnknownCommand", "idle\njump 1 2\n", {"--level", "8"}, "-:2: unknown command"},
        BadCase{"SquareOutsideTheField",
                "dump\n# moves\ntouch 9 0\n",
                {"--level", "8"},
                "-:3: square (9, 0) is outside the field"},
        BadCase{"NotNeighbours", "swap 0 0 2 0\n", {"--level", "8"}, "-:1: swap needs two"},
        BadCase{"UnknownItemType", "paint 0 0 ROCKET 1\n", {"--level", "8"}, "-:1: unknown item"},
        BadCase{"ColourBeyondTheLevel", "paint 0 0 NONE 7\n", {"--level", "8"}, "-:1: colour 7"},
        BadCase{"UnknownBoost", "boost Hammer\n", {"--level", "8"}, "-:1: unknown boost"},
        BadCase{"FramesBelowZero", "frames -2\n", {"--level", "8"}, "-:1: \"-2\" is not a number"},
        BadCase{"SwapWithAnotherWord",
                "swap 0 0 1 0 later\n",
                {"--level", "8"},
                "-:1: \"later\" where only nowait may follow"},
        // A kind no record describes: the level does not load, and the line names the cell.
        BadCase{"KindWithoutARecord",
                "idle\n",
                {"--level-file", std::string(TOFFOLA_SOURCE_DIR) +
                                     "/tests/board/fixtures/broken/unknown_kind.json"},
                "unknown_kind.json: the level cannot be loaded: cell (1, 1): unknown obstacle "
                "\"ChocolateBlock\""},
        BadCase{"MissingLevel", "idle\n", {"--level", "999"}, "Level_999.json"},
        BadCase{"LevelFileThatIsNoLevel",
                "idle\n",
                {"--level-file", kResources + "/Items/PACKAGE.json"},
                "PACKAGE.json"}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(SimCommand, AWaitBeyondTheBoundEndsWithStatusThree) {
    auto run = Simulate("wait 5\n", {"--level", "8", "--max-seconds", "2"});
    EXPECT_EQ(run.status, 3);
    ASSERT_FALSE(run.Events("error").empty());
    EXPECT_EQ(run.lines.back()["event"], "end");
}

TEST(SimCommand, ALevelFileIsPlayedLikeAShippedLevel) {
    auto run = Simulate("dump\n", {"--level-file", kResources + "/Levels/Level_8.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.Events("board").size(), 1u);
    EXPECT_EQ(run.lines.back()["limit"], 25);
}

// The program itself, as checks outside the code run it.
std::string RunProgram(const std::string& scriptPath, int& status) {
    const std::string commandLine = std::string(TOFFOLA_BINARY) + " sim --resources " + kResources +
                                    " --level 8 --seed 3 --script " + scriptPath + " 2>&1";
    std::string out;
    FILE* pipe = ::popen(commandLine.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    status = WEXITSTATUS(::pclose(pipe));
    return out;
}

TEST(SimProgram, RunsAScriptFromTheCommandLineTheSameWayTwice) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("toffola-sim-script-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path) << ReadyLine() << "swap 2 0 2 1\n";
    int first = -1, second = -1;
    const auto a = RunProgram(path.string(), first);
    const auto b = RunProgram(path.string(), second);
    std::filesystem::remove(path);
    EXPECT_EQ(first, 0) << a;
    EXPECT_EQ(second, 0);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("\"event\":\"turnEnd\""), std::string::npos) << a;
}

// The help lists every command of the table, each with its line, and the table has every
// command the simulator's contract names.
TEST(SimProgram, HelpListsEveryCommandWithItsLine) {
    std::string help;
    FILE* pipe = ::popen((std::string(TOFFOLA_BINARY) + " sim --help").c_str(), "r");
    ASSERT_TRUE(pipe);
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        help.append(buffer.data(), n);
    EXPECT_EQ(WEXITSTATUS(::pclose(pipe)), 0);
    for (const auto& row : App::SimCommandTable::Rows()) {
        const auto at = help.find("\n  " + App::SimCommandTable::Usage(row) + " ");
        ASSERT_NE(at, std::string::npos) << row.name;
        EXPECT_NE(help.find(row.help, at), std::string::npos) << row.name;
    }
    for (const char* name : {"swap", "frames", "touch", "boost", "paint", "prefs", "wait", "idle",
                             "dump", "hint", "click", "type", "text", "wait-for", "scene"})
        EXPECT_TRUE(App::SimCommandTable::Find(name)) << name;
    EXPECT_EQ(App::SimCommandTable::Usage(*App::SimCommandTable::Find("swap")),
              "swap C1 R1 C2 R2 [nowait]");
}

TEST(SimScript, KeepsTheTextOfTypeAndSkipsComments) {
    std::istringstream in("# setup\n\ntype Canvas/Name  Mario Rossi # name\nwait 0.5\n");
    std::string error;
    auto script = SimScript::Parse(in, "s.txt", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands.size(), 2u);
    EXPECT_EQ(script->commands[0].line, 3);
    EXPECT_EQ(script->commands[0].args, (std::vector<std::string>{"Canvas/Name", "Mario Rossi "}));
    EXPECT_DOUBLE_EQ(script->commands[1].seconds, 0.5);
}

// The map as a guest, with no network: popups open by their buttons and are listed by name.
TEST(SimCommand, TheMapSceneListsItsPopupsAndTakesClicksOnLevelsAndButtons) {
    auto run = Simulate(
        "scene\nclick Level_2\nscene\nclick Level_1\nscene\nclick MenuPlay/Image/Close\n"
        "click SettingsButton\nscene\nclick Settings/Image/Done\nscene\n"
        "click LogOut/Image/No\nclick BonusSpinButton\nscene\n",
        {"--scene", "map"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto scenes = run.Events("scene");
    ASSERT_EQ(scenes.size(), 6u);
    EXPECT_EQ(scenes[0]["name"], "map");
    EXPECT_EQ(scenes[0]["popups"], json::array());
    EXPECT_EQ(scenes[1]["popups"], json::array());  // level 2 is beyond the frontier
    EXPECT_EQ(scenes[2]["popups"], json::array({"MenuPlay"}));
    EXPECT_EQ(scenes[3]["popups"], json::array({"Settings"}));
    EXPECT_EQ(scenes[4]["popups"], json::array({"LogOut"}));
    EXPECT_EQ(scenes[5]["popups"], json::array({"BonusSpin"}));
}

}  // namespace
}  // namespace Toffola::Tests

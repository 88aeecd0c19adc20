#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <nlohmann/json.hpp>

namespace Toffola::Tests {
namespace {

namespace fs = std::filesystem;

// A copy of the shipped resources to break.
class ResourcesCopy {
  public:
    ResourcesCopy() {
        std::string pattern = (fs::temp_directory_path() / "toffola-resources-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::copy(fs::path(TOFFOLA_SOURCE_DIR) / "Resources", root_ / "Resources",
                 fs::copy_options::recursive);
    }
    ~ResourcesCopy() { fs::remove_all(root_); }
    fs::path Resources() const { return root_ / "Resources"; }
    fs::path Data() const { return root_ / "data"; }

  private:
    fs::path root_;
};

struct Output {
    int status = -1;
    std::string text;  // standard output and error together
};

Output RunProgram(const std::string& args) {
    Output result;
    FILE* pipe = ::popen((std::string(TOFFOLA_BINARY) + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        result.text.append(buffer.data(), n);
    result.status = WEXITSTATUS(::pclose(pipe));
    return result;
}

struct BrokenKind {
    const char* name;
    const char* file;    // written into Resources/Blocks
    const char* record;  // its text
    const char* what;    // the line after "<file>: "; {dir} stands for the records' folder
};

void PrintTo(const BrokenKind& c, std::ostream* os) {
    *os << c.name;
}

class BrokenKindRecord : public testing::TestWithParam<BrokenKind> {};

// The game, the simulator and the level checker all stop before anything runs, each with the
// same one line naming the record.
TEST_P(BrokenKindRecord, StopsEveryModeAtStartWithOneLineNamingTheFile) {
    const auto& c = GetParam();
    ResourcesCopy copy;
    std::ofstream(copy.Resources() / "Blocks" / c.file) << c.record;
    const std::string dir = (copy.Resources() / "Blocks").string();
    std::string what = c.what;
    if (auto at = what.find("{dir}"); at != std::string::npos) what.replace(at, 5, dir);
    const std::string line = dir + "/" + c.file + ": " + what + "\n";
    const std::string where =
        " --resources " + copy.Resources().string() + " --data-dir " + copy.Data().string();
    const struct {
        std::string args;
        int status;
    } modes[] = {
        {"--headless --max-seconds 1" + where, 2},
        {"sim --level 1" + where, 2},
        {"levels check" + where, 1},
    };
    for (const auto& mode : modes) {
        const Output run = RunProgram(mode.args);
        EXPECT_EQ(run.status, mode.status) << mode.args;
        EXPECT_EQ(run.text, line) << mode.args;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, BrokenKindRecord,
    testing::Values(
        BrokenKind{"Malformed", "SolidBlock.json", R"({"name": "SolidBlock", "number": 4,)",
                   "not JSON: parse error at line 1, column 36: syntax error while parsing "
                   "object key - unexpected end of input; expected string literal"},
        // A record copied and not renamed.
        BrokenKind{"Duplicate", "WireBlock2.json",
                   R"({"name": "WireBlock", "number": 3, "layers": 1,
                       "art": {"pattern": "wire", "color": "#c9ced6"}})",
                   "kind WireBlock is described already by {dir}/WireBlock.json"},
        BrokenKind{"NumberOfAListedKind", "Grille.json",
                   R"({"name": "Grille", "number": 3, "layers": 1,
                       "art": {"pattern": "wire", "color": "#c9ced6"}})",
                   "\"number\" 3 is WireBlock's; a new kind takes a number from 9"},
        BrokenKind{"ArtThePainterLacks", "Caramel.json",
                   R"({"name": "Caramel", "number": 9, "layers": 1,
                       "art": {"pattern": "marble", "color": "#c8742a"}})",
                   "unknown art pattern \"marble\""}),
    [](const auto& info) { return std::string(info.param.name); });

// An item record that would be a second template of a kind with one stops every mode too.
TEST(KindRecords, ASecondRecordOfAnItemKindStopsTheGameAtStart) {
    ResourcesCopy copy;
    std::ofstream(copy.Resources() / "Items" / "Bomb.json")
        << R"({"itemType": "PACKAGE", "colored": true, "art": "item_package"})";
    const std::string where =
        " --resources " + copy.Resources().string() + " --data-dir " + copy.Data().string();
    for (const std::string& args : {"--headless --max-seconds 1" + where, "levels check" + where}) {
        const Output run = RunProgram(args);
        EXPECT_NE(run.status, 0) << args;
        EXPECT_EQ(run.text,
                  "Items/Bomb: only an ingredient has a record of its own name; PACKAGE is "
                  "described by Items/PACKAGE\n")
            << args;
    }
}

// A target kind the catalogue offers must have a class (or be a square kind's): levels check
// names the one that has neither.
TEST(KindRecords, LevelsCheckNamesACatalogueTargetWithoutAClass) {
    const std::string dir =
        std::string(TOFFOLA_SOURCE_DIR) + "/tests/level_play/fixtures/targets/Levels";
    const Output run = RunProgram("levels check " + dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.text,
              dir + "/TargetEditorScriptable.json: target kind \"Unregistered\" has no class\n");
}

// A kind the levels name that has no record fails loudly where it is used: the level does not
// load, and the checker names every cell.
TEST(KindRecords, ALevelNamingAKindWithoutARecordDoesNotLoad) {
    ResourcesCopy copy;
    fs::remove(copy.Resources() / "Blocks" / "WireBlock.json");
    const std::string where =
        " --resources " + copy.Resources().string() + " --data-dir " + copy.Data().string();
    // Level 7 cages its centre, (3, 3) to (5, 5), in wire.
    const Output sim = RunProgram("sim --level 7" + where);
    EXPECT_EQ(sim.status, 2);
    EXPECT_EQ(std::count(sim.text.begin(), sim.text.end(), '\n'), 1) << sim.text;
    EXPECT_NE(sim.text.find("Level_7: cell (3, 3): unknown obstacle \"WireBlock\""),
              std::string::npos)
        << sim.text;
    const Output check = RunProgram("levels check" + where);
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.text.find("Level_7.json: cell (5, 5): unknown obstacle \"WireBlock\""),
              std::string::npos)
        << check.text;
}

// A three-hit obstacle added as its record alone (with its colour) is played like the shipped
// ones: it loses a layer per hit beside it and counts for the target named after it.
TEST(KindRecords, AKindAddedAsItsRecordAloneLosesLayersAndCountsForItsTarget) {
    ResourcesCopy copy;
    std::ofstream(copy.Resources() / "Blocks" / "ToffeeBlock.json")
        << R"({"name": "ToffeeBlock", "number": 9, "layers": 3, "canMoveIn": false,
               "canMoveOut": false, "score": 150,
               "target": {"Description": "Break the toffee"},
               "art": {"pattern": "bricks", "color": "#c8742a"}})";
    // A 6 x 6 field entered from the top, the toffee at column 0 of the bottom row.
    nlohmann::json cells = nlohmann::json::array();
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            nlohmann::json cell = {{"block", "EmptySquare"}, {"enterSquare", r == 0}};
            if (r == 5 && c == 0) cell["obstacle"] = "ToffeeBlock", cell["obstacleLayer"] = 3;
            cells.push_back(cell);
        }
    const fs::path level = copy.Data() / "toffee.json";
    const fs::path script = copy.Data() / "hits.txt";
    fs::create_directories(copy.Data());
    std::ofstream(level) << nlohmann::json{
        {"limit", 20},
        {"colorLimit", 4},
        {"target", "ToffeeBlock"},
        {"subTargets", {{{"template", "Blocks/ToffeeBlock"}, {"count", 1}}}},
        {"fields", {{{"maxRows", 6}, {"maxCols", 6}, {"cells", cells}}}}};
    // Three lines of three on row 4 above the toffee, a second and a half apart.
    std::ofstream hits(script);
    hits << "dump\n";
    for (int colour = 0; colour < 3; ++colour)
        hits << "paint 0 4 NONE " << colour << "\npaint 1 4 NONE " << colour << "\npaint 2 4 NONE "
             << colour + 1 << "\npaint 2 3 NONE " << colour << "\nswap 2 4 2 3\nwait 1.5\ndump\n";
    hits.close();
    const Output run =
        RunProgram("sim --seed 7 --resources " + copy.Resources().string() + " --level-file " +
                   level.string() + " --script " + script.string());
    ASSERT_EQ(run.status, 0) << run.text;
    std::vector<std::size_t> layers;
    nlohmann::json end;
    std::istringstream lines(run.text);
    for (std::string line; std::getline(lines, line);) {
        const auto event = nlohmann::json::parse(line);
        EXPECT_NE(event["event"], "log") << line;
        if (event["event"] == "board") layers.push_back(event["cells"][5 * 6]["layers"].size());
        if (event["event"] == "end") end = event;
    }
    EXPECT_EQ(layers, (std::vector<std::size_t>{3, 2, 1, 0}));
    EXPECT_EQ(end["target"], true) << end;
    EXPECT_EQ(end["state"], "Win") << end;
}

}  // namespace
}  // namespace Toffola::Tests

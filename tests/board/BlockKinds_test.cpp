/*
 * Checks how block kinds are read from the JSON records in a resources folder's "Blocks", and how
 * a kind read that way is built, hit, checked and offered as a target. BlockKinds is reached
 * through static calls, so its table outlives a single test: a test sets the resources root, calls
 * Load, and looks kinds up with Of and Find. KindFolder supplies a folder of a test's own records
 * and puts the root and the table back when it goes. The order of Load and BoardWorld matters,
 * because the world makes templates just for the kinds read by then.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "board/BlockKinds.h"
#include "board/LevelChecker.h"
#include "board/LevelRecord.h"
#include "board/Square.h"
#include "board/TargetEditorScriptable.h"
#include "platform/core/LogCapture.h"
#include "platform/storage/Resources.h"
#include "tests/board/support/BoardWorld.h"

namespace Toffola::Tests {
namespace {

namespace fs = std::filesystem;
using Scripts::Blocks::BlockKinds;
using Scripts::Level::SquareTypes;
using Scripts::Level::SquareTypesNames;

const fs::path kShipped = fs::path(TOFFOLA_SOURCE_DIR) / "Resources";

// A resources folder of its own whose "Blocks" holds the given records; the shipped kinds are
// read again when it goes.
class KindFolder {
  public:
    // Sets the root but does not read the records: the test calls BlockKinds::Load itself, so that
    // it can look at the problems Load returns.
    explicit KindFolder(const std::map<std::string, std::string>& records, bool shipped = false) {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable string and
        // root_ can be taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "kinds-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "Blocks");
        // The shipped files go in before the test's own. Copying later would meet files that
        // already exist, which fs::copy reports as an error by default.
        if (shipped) fs::copy(kShipped / "Blocks", root_ / "Blocks");
        // Opening for writing truncates, so a record named like a shipped file replaces it.
        for (const auto& [name, text] : records)
            std::ofstream(root_ / "Blocks" / name) << text;
        Platform::Resources::SetRoot(root_);
    }
    ~KindFolder() {
        // The root goes back before Load, otherwise Load would read this folder's records again.
        // The folder is deleted last, when the table no longer comes from it.
        Platform::Resources::SetRoot({});
        BlockKinds::Load();
        fs::remove_all(root_);
    }
    // Problems begin with the file's full path, so the expected text is put together from the same
    // root_.
    std::string File(const std::string& name) const { return (root_ / "Blocks" / name).string(); }

  private:
    fs::path root_;
};

TEST(BlockKindsTest, TheShippedRecordsDescribeEveryLayerKindTheCodeNames) {
    Platform::Resources::SetRoot(kShipped);
    EXPECT_TRUE(BlockKinds::Load().empty());
    // The index is cast straight to a SquareTypes, so this also holds the listed kinds to the
    // numbers 0 to size - 1 with no gap.
    for (std::size_t n = 0; n < SquareTypesNames.size(); ++n) {
        const auto type = static_cast<SquareTypes>(n);
        const auto& kind = BlockKinds::Of(type);
        EXPECT_EQ(kind.name, SquareTypesNames.Name(type));
        EXPECT_EQ(kind.type, type);
        // Compares addresses, not contents: lookup by name and lookup by number must end at the
        // same entry.
        ASSERT_EQ(BlockKinds::Find(kind.name), &kind);
        // The hole and the plain square are the level format's own; the rest have records.
        EXPECT_EQ(kind.file.empty(), n <= 1) << kind.name;
    }
    EXPECT_EQ(BlockKinds::Count(), SquareTypesNames.size());
    // The two lookups report an unknown kind differently. Of gives back a reference whose Known()
    // is false, here for the unused number 40, while Find gives a null pointer.
    EXPECT_FALSE(BlockKinds::Of(static_cast<SquareTypes>(40)).Known());
    EXPECT_EQ(BlockKinds::Find("ChocolateBlock"), nullptr);
    EXPECT_EQ(BlockKinds::Of(SquareTypes::SpiralBlock).item, Scripts::Items::ItemsTypes::SPIRAL);
    Platform::Resources::SetRoot({});
}

// The good record of these tests. Its figures come back below: 3 layers make three sub-squares,
// the score is 150, and number 12 is what the DuplicateNumber case collides with.
const char* kToffee = R"({"name": "ToffeeBlock", "number": 12, "layers": 3,
    "canMoveIn": false, "canMoveOut": false, "score": 150,
    "target": {"Description": "Break the toffee"},
    "art": {"pattern": "bricks", "color": "#c8742a"}})";

// One case: `records` maps file names to their text, and `what` is how the message goes on after
// the file's path and ": ". The message may run on past `what`.
struct BadRecord {
    const char* name;
    std::map<std::string, std::string> records;
    const char* file;  // the one named
    const char* what;
    const char* other = "";  // the record a duplicate clashes with, named after `what`
};

// googletest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const BadRecord& c, std::ostream* os) {
    *os << c.name;
}

class BadKindRecordTest : public testing::TestWithParam<BadRecord> {};

// One line names the file and what is wrong; the record is left out, the others are read.
TEST_P(BadKindRecordTest, IsNamedInOneLineAndLeftOut) {
    const auto& c = GetParam();
    auto records = c.records;
    // A good record sits beside the bad one in each case, to show that one refusal does not stop
    // the reading of others.
    records["ToffeeBlock.json"] = kToffee;
    KindFolder folder(records);
    const auto problems = BlockKinds::Load();
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0]);
    // rfind with position 0 can match only at the start, so this is a "starts with" test.
    EXPECT_EQ(problems[0].rfind(folder.File(c.file) + ": " + c.what, 0), 0u) << problems[0];
    if (*c.other) {
        EXPECT_NE(problems[0].find(folder.File(c.other)), std::string::npos);
    }
    // The duplicate cases name ToffeeBlock.json as the refused file, so only there may ToffeeBlock
    // be absent. In the others it must have been read.
    EXPECT_TRUE(BlockKinds::Find("ToffeeBlock") || std::string(c.file) == "ToffeeBlock.json");
}

// NoNumber and TooManyLayers lack "art" too, yet expect a single message, so number and layers are
// reported ahead of art. In the duplicate cases the refused file is the one later in name order:
// "Toffee2" sorts before "ToffeeBlock" because '2' comes before 'B'. The lambda at the end makes
// `name` part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Records, BadKindRecordTest,
    testing::Values(
        BadRecord{"NotJson",
                  {{"Caramel.json", "{\"name\": \"Caramel\",\n"}},
                  "Caramel.json",
                  "not JSON: parse error at line 2, column 1: syntax error while parsing object "
                  "key - unexpected end of input; expected string literal"},
        BadRecord{"NotAnObject", {{"Caramel.json", "[1, 2]"}}, "Caramel.json", "not an object"},
        BadRecord{"NoName",
                  {{"Caramel.json", R"({"number": 20, "layers": 1})"}},
                  "Caramel.json",
                  "\"name\" must be a word of letters, digits and _"},
        BadRecord{"NoNumber",
                  {{"Caramel.json", R"({"name": "Caramel", "layers": 1})"}},
                  "Caramel.json",
                  "\"number\" is missing"},
        BadRecord{"ListedKindOnAnotherNumber",
                  {{"SolidBlock.json", R"({"name": "SolidBlock", "number": 20, "layers": 1})"}},
                  "SolidBlock.json",
                  "\"number\" must be 4, the number of SolidBlock in level records"},
        BadRecord{"NewKindOnAListedNumber",
                  {{"Caramel.json", R"({"name": "Caramel", "number": 3, "layers": 1})"}},
                  "Caramel.json",
                  "\"number\" 3 is WireBlock's; a new kind takes a number from 9"},
        BadRecord{"TheHole",
                  {{"NONE.json", R"({"name": "NONE", "number": 0, "layers": 0})"}},
                  "NONE.json",
                  "NONE is the level format's own and has no record"},
        BadRecord{"NoLayersNorItem",
                  {{"Caramel.json", R"({"name": "Caramel", "number": 20, "layers": 0})"}},
                  "Caramel.json",
                  "a kind of 0 layers must name the \"item\" it makes"},
        BadRecord{"NoArt",
                  {{"Caramel.json", R"({"name": "Caramel", "number": 20, "layers": 2})"}},
                  "Caramel.json",
                  "\"art\" is missing: its layers would not be drawn"},
        BadRecord{"BadColour",
                  {{"Caramel.json", R"({"name": "Caramel", "number": 20, "layers": 1,
                                        "art": {"pattern": "bricks", "color": "brown"}})"}},
                  "Caramel.json",
                  "art: \"color\" must be a colour \"#rrggbb\" or \"#rrggbbaa\""},
        BadRecord{"MisspeltKey",
                  {{"Caramel.json", R"({"name": "Caramel", "number": 20, "layers": 1,
                                        "canMoveln": false,
                                        "art": {"pattern": "bricks", "color": "#aa8800"}})"}},
                  "Caramel.json",
                  "unknown key \"canMoveln\""},
        BadRecord{"TooManyLayers",
                  {{"Caramel.json", R"({"name": "Caramel", "number": 20, "layers": 12})"}},
                  "Caramel.json",
                  "\"layers\" must be a whole number from 0 to 9"},
        BadRecord{"DuplicateName",
                  {{"Toffee2.json", R"({"name": "ToffeeBlock", "number": 20, "layers": 1,
                                        "art": {"pattern": "bricks", "color": "#aa8800"}})"}},
                  "ToffeeBlock.json",
                  "kind ToffeeBlock is described already by ",
                  "Toffee2.json"},
        BadRecord{"DuplicateNumber",
                  {{"Caramel.json", R"({"name": "Caramel", "number": 12, "layers": 1,
                                        "art": {"pattern": "bricks", "color": "#aa8800"}})"}},
                  "ToffeeBlock.json",
                  "number 12 is Caramel's already (",
                  "Caramel.json"}),
    [](const auto& info) { return std::string(info.param.name); });

// A kind with no rules of its own is its record alone: numbered past the listed kinds, it is
// read by name and number, built with all its layers, hit layer by layer, checked, and its
// target joins the catalogue.
TEST(BlockKindsTest, AKindOfItsRecordAloneIsBuiltHitAndChecked) {
    KindFolder folder({{"ToffeeBlock.json", kToffee}}, true);
    ASSERT_TRUE(BlockKinds::Load().empty());
    // Made after Load so that ToffeeBlock is among the kinds it registers templates for.
    BoardWorld world;
    std::vector<Scripts::Level::LevelProblem> problems;
    // Cells run row by row: the third is column 0, row 1 and the fourth column 1, row 1. The
    // obstacle is written once by name and once as 12, and both must give the same kind.
    auto level = Scripts::Level::LevelRecord::FromText(R"({"target": "ToffeeBlock", "fields": [
          {"maxRows": 2, "maxCols": 2, "cells": [
            {"block": "EmptySquare", "enterSquare": true}, {"block": 1, "enterSquare": true},
            {"block": "EmptySquare", "obstacle": "ToffeeBlock", "obstacleLayer": 3},
            {"block": "EmptySquare", "obstacle": 12, "obstacleLayer": 1}]}]})",
                                                       1, problems);
    ASSERT_TRUE(level) << problems[0].Format("level");
    auto* field = world.Build(level->fields[0]);
    auto* toffee = field->GetSquare(0, 1);
    ASSERT_EQ(toffee->subSquares.size(), 3u);
    EXPECT_EQ(toffee->type, static_cast<SquareTypes>(12));
    EXPECT_TRUE(toffee->IsObstacle());
    EXPECT_EQ(toffee->GetSubSquare()->score, 150);
    EXPECT_EQ(field->GetSquare(1, 1)->subSquares.size(), 1u);
    // Counts layers, not squares: 3 on the first toffee and 1 on the second make 4.
    EXPECT_EQ(field->CountSquaresByType("ToffeeBlock"), 4);
    toffee->DestroyBlock();
    EXPECT_EQ(toffee->subSquares.size(), 2u);
    // The condition is never true, so the engine runs for the whole 1.1 seconds.
    world.engine.RunUntil([] { return false; }, 1.1);  // past the second's protection
    toffee->DestroyBlock();
    EXPECT_EQ(toffee->subSquares.size(), 1u);

    // One more than the record's 3 layers. Index 2 in a field two wide is row 1, column 0, and the
    // message gives the row first: (1, 0).
    level->fields[0].levelSquares[2].obstacleLayer = 4;
    std::vector<Scripts::Level::LevelProblem> found;
    Scripts::Level::LevelChecker::Check(*level, nullptr, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Format("f"), "f: cell (1, 0): ToffeeBlock has 3 layer levels, not 4");

    Scripts::Level::TargetEditorScriptable catalogue;
    catalogue.AddKindTargets();
    ASSERT_FALSE(catalogue.targets.empty());
    EXPECT_EQ(catalogue.targets.back().name, "ToffeeBlock");
    EXPECT_EQ(catalogue.targets.back().Description, "Break the toffee");
    EXPECT_EQ(catalogue.targets.back().templates, std::vector<std::string>{"Blocks/ToffeeBlock"});
}

// A kind whose templates were never made cannot pass for a plain square: it is logged.
TEST(BlockKindsTest, AKindWithoutTemplatesIsLoggedWhereItIsBuilt) {
    BoardWorld world;  // registers the templates of the kinds read so far
    // The reverse of the order in the test above: Load comes after the world, so kind 12 is known
    // by its record but has no templates.
    KindFolder folder({{"ToffeeBlock.json", kToffee}}, true);
    ASSERT_TRUE(BlockKinds::Load().empty());
    Scripts::Level::FieldData data;
    data.maxRows = 1;
    data.maxCols = 2;
    data.levelSquares.resize(2);
    for (auto& cell : data.levelSquares)
        cell.block = SquareTypes::EmptySquare, cell.enterSquare = true;
    // Index 1 of a single row is row 0, column 1, the cell named in the expected line.
    data.levelSquares[1].obstacle = static_cast<SquareTypes>(12);
    Platform::LogCapture log;
    world.Build(data);
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Error, "cell (0, 1): no templates of ToffeeBlock"));
}

}  // namespace
}  // namespace Toffola::Tests

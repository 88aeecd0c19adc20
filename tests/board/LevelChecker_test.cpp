/*
 * Checks level files at two depths. LevelChecker::CheckText examines the text of one record and
 * returns a list of problems, which carry no file name until Format is given one. RunLevelsCheck
 * works through a folder, writes its findings to a stream and returns 0 or 1 like a command.
 * Expected messages are compared as literal text, so rewording one in the checker means changing
 * the strings here too.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "board/LevelChecker.h"
#include "tests/board/support/BoardFixtures.h"

namespace Toffola::Tests {
namespace {

using Scripts::Level::LevelChecker;
using Scripts::Level::RunLevelsCheck;

TEST(LevelCheckerTest, EveryShippedLevelPasses) {
    std::ostringstream out;
    EXPECT_EQ(RunLevelsCheck(std::string(TOFFOLA_SOURCE_DIR) + "/Resources/Levels", out), 0);
    EXPECT_EQ(out.str(), "");
}

TEST(LevelCheckerTest, BrokenLevelsAreNamedByFileAndCell) {
    struct Case {
        const char* file;
        const char* line;
    };
    const Case cases[] = {
        {"not_json.json", "not_json.json: not JSON: parse error at line 2"},
        {"wrong_count.json", "wrong_count.json: 3 cells where 2 x 2 needs 4"},
        {"unknown_kind.json",
         "unknown_kind.json: cell (1, 1): unknown obstacle \"ChocolateBlock\""},
        {"teleport_outside.json",
         "teleport_outside.json: cell (1, 0): teleport to (2, 0) is outside the field"},
        {"circular.json", "circular.json: cell (0, 0): circular fall graph"},
        {"authored_match.json",
         "authored_match.json: cell (1, 0): authored items of colour 2 form a match of 3 in a row"},
        {"no_enter.json", "no_enter.json: field has no enter square"},
    };
    for (const auto& c : cases) {
        auto problems =
            LevelChecker::CheckText(ReadFixture(std::string("broken/") + c.file), 1, nullptr);
        // Stops the test before problems[0] could index an empty list. The exact count also means
        // that one defect may not set off follow-on complaints.
        ASSERT_EQ(problems.size(), 1u) << c.file;
        // The parser's own words follow the position; the start of the line is ours.
        EXPECT_EQ(problems[0].Format(c.file).rfind(c.line, 0), 0u) << problems[0].Format(c.file);
    }
}

TEST(LevelCheckerTest, CommandPrintsOneLinePerProblemAndFails) {
    // The broken fixtures are not named Level_<n>: the command finds no level in that folder.
    std::ostringstream none;
    // A folder without a matching name counts as a failure rather than an empty success.
    EXPECT_EQ(RunLevelsCheck(FixturePath("broken"), none), 1);
    EXPECT_EQ(none.str(), FixturePath("broken") + ": no level records\n");

    std::ostringstream out;
    const std::string dir = FixturePath("resources/Levels");
    EXPECT_EQ(RunLevelsCheck(dir, out), 1);
    // The whole output is compared, so the order of the levels and the final newline matter. The
    // Level_2 text includes the JSON parser's own wording and changes if the parser rewords it.
    EXPECT_EQ(out.str(),
              dir +
                  "/Level_2.json: not JSON: parse error at line 2, column 1: syntax error while "
                  "parsing object key - unexpected end of input; expected string literal\n" +
                  dir + "/Level_3.json: cell (1, 0): teleport to (2, 0) is outside the field\n" +
                  dir + "/Level_4.json: cell (0, 0): circular fall graph\n");

    std::ostringstream missing;
    EXPECT_EQ(RunLevelsCheck(dir + "/nowhere", missing), 1);
}

TEST(LevelCheckerTest, UnknownTargetAndSecondFieldProblemsAreNamed) {
    // The target belongs to the whole level, so its problem has no cell. Fields are numbered from
    // 0, and problems in the second one end in "(field 1)".
    auto problems = LevelChecker::CheckText(
        R"({"target": "Treasure", "fields": [
              {"maxRows": 1, "maxCols": 1, "cells": [{"block": "EmptySquare", "enterSquare": true}]},
              {"maxRows": 1, "maxCols": 2, "cells": [
                 {"block": "EmptySquare", "enterSquare": true, "obstacle": "SolidBlock", "obstacleLayer": 3},
                 {"block": "EmptySquare", "item": {"color": 9}}]}]})",
        1, nullptr);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].Format("f"), "f: unknown target kind \"Treasure\"");
    EXPECT_EQ(problems[1].Format("f"),
              "f: cell (0, 0): SolidBlock has 2 layer levels, not 3 (field 1)");
    // The second cell of a single row is reported as (0, 1): messages put the row first.
    EXPECT_EQ(problems[2].Format("f"), "f: cell (0, 1): item colour 9 is outside 0..4 (field 1)");
}

}  // namespace
}  // namespace Toffola::Tests

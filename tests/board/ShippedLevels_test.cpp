#include <filesystem>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "board/LevelRecord.h"
#include "platform/core/LogCapture.h"
#include "tests/board/support/BoardFixtures.h"
#include "tests/board/support/BoardWorld.h"

namespace Toffola::Tests {
namespace {

using Scripts::Level::LevelProblem;
using Scripts::Level::LevelRecord;

// Every shipped level builds into fields whose squares all belong to the fall graph, each
// with an item wherever items may stand, and nothing logged.
TEST(ShippedLevelsTest, EveryFieldBuildsWithItemsEverywhereOpen) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(TOFFOLA_SOURCE_DIR) / "Resources" / "Levels";
    static const std::regex name(R"(Level_[0-9]+\.json)");
    int levels = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!std::regex_match(entry.path().filename().string(), name)) continue;
        ++levels;
        std::ifstream in(entry.path());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<LevelProblem> problems;
        auto level = LevelRecord::FromText(text, 1, problems);
        ASSERT_TRUE(level) << entry.path();
        BoardWorld world;
        Platform::LogCapture log;
        for (const auto& data : level->fields) {
            auto* field = world.Build(data);
            ASSERT_FALSE(field->refused()) << entry.path();
            for (const auto& s : field->squaresArray) {
                if (s->IsNone()) continue;
                EXPECT_TRUE(s->Item() || !s->CanGoInto())
                    << entry.path() << " (" << s->col << ", " << s->row << ")";
            }
            EXPECT_GT(field->enterPoints, 0) << entry.path();
            EXPECT_FALSE(field->GetBottomRow().empty()) << entry.path();
        }
        EXPECT_TRUE(log.entries().empty()) << entry.path() << ": " << log.entries()[0].text;
    }
    EXPECT_GE(levels, 15);
}

// The shipped sideways and upward falls run as drawn: up toward row 0, right toward the last
// column, and the half-and-half level into the middle column.
TEST(ShippedLevelsTest, NonDownwardFallsFollowTheirDirection) {
    struct Case {
        const char* file;
        int col, row;          // a square
        int nextCol, nextRow;  // where its items go
    };
    const Case cases[] = {
        {"Level_9.json", 3, 5, 3, 4},  {"Level_10.json", 3, 5, 4, 5}, {"Level_20.json", 5, 2, 4, 2},
        {"Level_20.json", 4, 2, 4, 3}, {"Level_8.json", 6, 3, 6, 5},
    };
    for (const auto& c : cases) {
        BoardWorld world;
        std::vector<LevelProblem> problems;
        std::ifstream in(std::string(TOFFOLA_SOURCE_DIR) + "/Resources/Levels/" + c.file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto level = LevelRecord::FromText(text, 1, problems);
        ASSERT_TRUE(level) << c.file;
        auto* field = world.Build(level->fields[0]);
        EXPECT_EQ(field->GetSquare(c.col, c.row)->nextSquare.Get(),
                  field->GetSquare(c.nextCol, c.nextRow))
            << c.file << " (" << c.col << ", " << c.row << ")";
    }
}

}  // namespace
}  // namespace Toffola::Tests

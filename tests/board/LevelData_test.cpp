/*
 * Follows a level from its JSON record to the copy that is played. LoadingManager::LoadForPlay
 * leaves the stored level in LevelData::THIS and returns a separate copy, and the tests check what
 * the two share and what belongs to one alone. The resource root, THIS and RecordingTarget's
 * counter are static state, so the fixture sets or clears them around each test. The parameterised
 * suite at the end removes parts of a level and checks what preparing its play copy logs.
 */
#include <gtest/gtest.h>

#include "board/LevelRecord.h"
#include "board/LoadingManager.h"
#include "platform/core/LogCapture.h"
#include "platform/storage/Resources.h"
#include "tests/board/support/BoardFixtures.h"

namespace Toffola::Tests {
namespace {

using Platform::LogCapture;
using Scripts::Level::LevelData;
using Scripts::Level::LevelProblem;
using Scripts::Level::LevelRecord;
using Scripts::Level::SquareTypes;
using Scripts::System::LoadingManager;

class LevelDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RecordingTarget::RegisterEverywhere();
        // The counter is static, and a leftover from an earlier test would upset the exact counts
        // asserted below.
        RecordingTarget::initCount = 0;
        Platform::Resources::SetRoot(FixturePath("resources"));
    }
    void TearDown() override {
        Platform::Resources::SetRoot({});
        LevelData::THIS.reset();
    }
};

TEST_F(LevelDataTest, ReadsRecordWithDefaultsNamesAndNumbers) {
    auto level = LoadFixtureLevel("two_fields.json");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->levelNum, 7);
    EXPECT_EQ(level->limit, 30);
    EXPECT_EQ(level->colorLimit, 5);  // left out: the record's default
    EXPECT_EQ(level->star3, 500);
    ASSERT_EQ(level->fields.size(), 2u);
    const auto& first = level->fields[0];
    EXPECT_EQ(first.levelSquares[2].block, SquareTypes::EmptySquare);  // stored as number 1
    EXPECT_EQ(first.levelSquares[0].direction, (Scripts::Level::IntVector2{0, -1}));
    // Cells have no negative coordinates, so (-1, -1) cannot be mistaken for a real teleport
    // target.
    EXPECT_EQ(first.levelSquares[0].teleportCoordinatesLinked,
              (Scripts::Level::IntVector2{-1, -1}));
    // An item is optional and held by pointer: this guards the two reads below, and a cell without
    // one holds null.
    ASSERT_TRUE(first.levelSquares[1].item);
    EXPECT_EQ(first.levelSquares[1].item->ItemType, Scripts::Items::ItemsTypes::PACKAGE);
    EXPECT_EQ(first.levelSquares[1].item->Color, 1);
    EXPECT_FALSE(first.levelSquares[0].item);
    EXPECT_EQ(level->fields[1].levelSquares[5].block, SquareTypes::NONE);  // {} is a hole
    EXPECT_EQ(level->fields[1].bombTimer, 9);
}

TEST_F(LevelDataTest, GetFieldSwitchesTheFieldInPlay) {
    auto level = LoadFixtureLevel("two_fields.json");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->maxRows(), 1);
    EXPECT_EQ(level->maxCols(), 3);
    // GetField returns a pointer into the level's own list, not a copy, and also moves
    // currentSublevelIndex. The size getters and GetBlock follow that index, so the size goes from
    // 1 x 3 to 2 x 4.
    EXPECT_EQ(level->GetField(1), &level->fields[1]);
    EXPECT_EQ(level->currentSublevelIndex, 1);
    EXPECT_EQ(level->maxRows(), 2);
    EXPECT_EQ(level->maxCols(), 4);
    // The two-number form takes (row, column) and the vector form (column, row), so (1, 0) here
    // and {0, 1} below both mean row 1, column 0.
    EXPECT_EQ(level->GetBlock(1, 0)->block, SquareTypes::SugarSquare);
    EXPECT_EQ(level->GetBlock({0, 1})->block, SquareTypes::SugarSquare);  // (column, row)
    // The field has rows 0 and 1; a row past the end gives null.
    EXPECT_EQ(level->GetBlock(2, 0), nullptr);
}

TEST_F(LevelDataTest, RecordSurvivesWritingAndReadingBack) {
    auto level = LoadFixtureLevel("two_fields.json");
    ASSERT_TRUE(level);
    auto written = LevelRecord::ToJson(*level);
    std::vector<LevelProblem> problems;
    auto again = LevelRecord::FromJson(written, 7, problems);
    // front() on an empty vector is undefined, hence the test for empty before the message is
    // built.
    ASSERT_TRUE(again) << (problems.empty() ? "" : problems.front().what);
    // Two written forms are compared rather than two records, so a value that ToJson writes but
    // FromJson loses or alters shows up as a difference.
    EXPECT_EQ(LevelRecord::ToJson(*again), written);
}

TEST_F(LevelDataTest, PlayCopyKeepsOnlyCountedSubTargetsWithTheirStoredIndex) {
    auto play = LoadingManager::LoadForPlay(1);
    ASSERT_TRUE(play);
    ASSERT_TRUE(LevelData::THIS);
    EXPECT_NE(play.get(), LevelData::THIS.get());
    EXPECT_EQ(LevelData::THIS->subTargetsContainers.size(), 3u);
    // The stored counts are 3, 0 and 5, and the play copy drops the zero. The second survivor
    // keeps colour 2, its place in the stored list, although it now sits at index 1.
    ASSERT_EQ(play->subTargetsContainers.size(), 2u);
    EXPECT_EQ(play->subTargetsContainers[0]->color, 0);
    EXPECT_EQ(play->subTargetsContainers[1]->color, 2);
    EXPECT_EQ(play->subTargetsContainers[1]->count, 5);
    EXPECT_EQ(play->levelNum, 1);
    EXPECT_EQ(play->Name, "Level 1");
    // Each copy has its own initialised target object.
    EXPECT_NE(play->targetObject, LevelData::THIS->targetObject);
    // One run for the stored level and one for the copy, counted from the zero set in SetUp.
    EXPECT_EQ(RecordingTarget::initCount, 2);
    // The target object works on the filtered list of the copy, not on the three stored entries.
    EXPECT_EQ(play->GetTargetObject()->subTargetContainers.size(), 2u);
    EXPECT_EQ(play->target->Description, "Collect the items");  // taken from the catalogue
    // The save string still shows the zero count, so filtering the copy did not shorten the stored
    // list.
    EXPECT_EQ(LevelData::THIS->GetSaveString(), "3/0/5/");
}

TEST_F(LevelDataTest, ChangingThePlayCopyLeavesTheStoredLevelAlone) {
    auto play = LoadingManager::LoadForPlay(1);
    ASSERT_TRUE(play);
    auto& stored = *LevelData::THIS;
    // The four changes touch a plain value, a square, a field size and a sub-target behind a
    // pointer. A copy that is too shallow at one of these depths fails the matching check below.
    play->limit = 1;
    play->fields[0].levelSquares[0].block = SquareTypes::SolidBlock;
    play->fields[1].maxRows = 5;
    // Takes the copy's count from 3 to 1. The containers are shared pointers, so copying the list
    // alone would change the stored count as well.
    play->subTargetsContainers[0]->changeCount(-2);
    EXPECT_EQ(stored.limit, 30);
    EXPECT_EQ(stored.fields[0].levelSquares[0].block, SquareTypes::EmptySquare);
    EXPECT_EQ(stored.fields[1].maxRows, 2);
    EXPECT_EQ(stored.subTargetsContainers[0]->count, 3);
    // Authored item records are shared by every copy.
    EXPECT_EQ(play->fields[0].levelSquares[1].item, stored.fields[0].levelSquares[1].item);
    // A later run starts from the stored level again.
    auto again = LoadingManager::LoadForPlay(1);
    EXPECT_EQ(again->limit, 30);
}

TEST_F(LevelDataTest, SaveStringEndsEveryCountWithTheSeparator) {
    LevelData level(3);
    // The separator follows each count instead of standing between two, so an empty list gives an
    // empty string with no stray "/".
    EXPECT_EQ(level.GetSaveString(), "");
    level.subTargetsContainers.push_back(
        std::make_shared<Scripts::Level::SubTargetContainer>("Item", 10, "item_0"));
    level.subTargetsContainers.push_back(
        std::make_shared<Scripts::Level::SubTargetContainer>("Item", 4, "item_1"));
    EXPECT_EQ(level.GetSaveString(), "10/4/");
}

TEST_F(LevelDataTest, MissingLevelNumberFallsBackToTheLevelList) {
    // There is no Level_12 record: entry 11 of the list is level 12.
    auto level = LoadingManager::LoadForPlay(12);
    ASSERT_TRUE(level);
    // The limit comes from the list entry, while levelNum is the number that was asked for.
    EXPECT_EQ(level->limit, 21);
    EXPECT_EQ(level->levelNum, 12);
    LogCapture log;
    EXPECT_FALSE(LoadingManager::LoadForPlay(13));
    // Level n is entry n - 1 of the list, so 0 would mean index -1 and has to be refused just like
    // a number past the end.
    EXPECT_FALSE(LoadingManager::LoadForPlay(0));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "There is no level 13"));
    // Level 12 loads through the list, yet the last number is 4: list entries do not raise it.
    EXPECT_EQ(LoadingManager::GetLastLevelNum(), 4);
}

TEST_F(LevelDataTest, BrokenRecordsAreRefusedWithOneLineNamingTheProblem) {
    struct Case {
        int level;
        std::string line;
    };
    const Case cases[] = {
        {2, "Levels/Level_2: not JSON: parse error at line 2"},
        {3, "Levels/Level_3: cell (1, 0): teleport to (2, 0) is outside the field"},
        {4, "Levels/Level_4: cell (0, 0): circular fall graph"},
    };
    for (const auto& c : cases) {
        // A new capture for each case starts the count at zero. Exactly one error is allowed, so a
        // broken record may not also be reported as a missing level.
        LogCapture log;
        EXPECT_FALSE(LoadingManager::LoadForPlay(c.level)) << c.level;
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1) << c.level;
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, c.line))
            << c.level << ": " << (log.entries().empty() ? "" : log.entries()[0].text);
    }
}

TEST_F(LevelDataTest, UnknownTargetKindFailsTheCopy) {
    auto level = LoadFixtureLevel("two_fields.json");
    ASSERT_TRUE(level);
    level->target->name = "Treasure";
    // One capture spans both refusals, so the message checked at the end may come from either of
    // them.
    LogCapture log;
    EXPECT_FALSE(level->DeepCopy(1));  // not in the catalogue
    level->SetTargetCatalogue(nullptr);
    Platform::Resources::SetRoot(FixturePath("no-such-folder"));
    EXPECT_FALSE(level->DeepCopy(1));  // no catalogue, and no such kind
    EXPECT_TRUE(log.Contains("Check the target name or create class Treasure"));
}

// What a record lacks is logged once, as a warning, when its play copy is prepared: a score
// target needs no sub-targets, a counting kind does; a record may name no target at all, or
// have no star thresholds. The stored record the copy comes from is initialised quietly.
struct LackCase {
    // Becomes part of the test name, where gtest accepts only letters, digits and underscores and
    // needs each name to be unique.
    const char* name;
    const char* target;  // "" : none named
    bool subTargets;
    int stars;           // every threshold
    const char* logged;  // "" : nothing
    int inits;           // InitTarget runs
};

class LevelDataLacks : public LevelDataTest, public testing::WithParamInterface<LackCase> {};

TEST_P(LevelDataLacks, AreLoggedOnceAsAWarning) {
    const LackCase& c = GetParam();
    auto level = LoadFixtureLevel("all_down_9x9.json");
    ASSERT_TRUE(level);
    // For "" the first character is the terminating zero, so this asks whether a target is named.
    if (*c.target)
        level->target->name = c.target;
    else
        level->target.reset();
    if (c.subTargets)
        level->subTargetsContainers.push_back(
            std::make_shared<Scripts::Level::SubTargetContainer>("Item", 3, "item_0"));
    level->star1 = level->star2 = level->star3 = c.stars;
    LogCapture log;
    // Passing false keeps this pass silent even for a level that lacks something; the call on the
    // copy below uses the default argument.
    level->InitTargetObjects(false);
    EXPECT_TRUE(log.entries().empty()) << "the stored record is initialised quietly";
    // The quiet pass may already have run InitTarget. Zeroing here leaves only the runs made for
    // the copy.
    RecordingTarget::initCount = 0;
    auto copy = level->DeepCopyForPlay(1);
    ASSERT_TRUE(copy) << "a level without a target is still played";
    copy->InitTargetObjects();
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
    // The capture covers both DeepCopyForPlay and InitTargetObjects, so the two together may
    // report a lack once, not twice.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), *c.logged ? 1 : 0);
    if (*c.logged) {
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, c.logged));
    }
    EXPECT_EQ(RecordingTarget::initCount, c.inits);
}

// Missing star thresholds bring a warning but the target is still initialised, hence 1. A counting
// kind without sub-targets, or no target, brings a warning and 0 runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelDataLacks,
    testing::Values(LackCase{"ScoreTargetWithoutSubTargets", "Stars", false, 100, "", 1},
                    LackCase{"CountingKindWithoutSubTargets", "CollectItems", false, 100,
                             "set CollectItems more than 0", 0},
                    LackCase{"CountingKindWithSubTargets", "CollectItems", true, 100, "", 1},
                    LackCase{"NoTargetNamed", "", false, 100, "Level 1 has no target", 0},
                    LackCase{"NoStarThresholds", "Stars", false, 0,
                             "Level 1 has no star thresholds", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Toffola::Tests

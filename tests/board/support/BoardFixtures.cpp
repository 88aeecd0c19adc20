/*
 * Reads the fixture files of the board tests and supplies the recording target. A fixture goes
 * from name to path to text to parsed level, and trouble on the way is reported as a test failure,
 * not thrown.
 */
#include "tests/board/support/BoardFixtures.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "board/LevelRecord.h"
#include "board/TargetEditorScriptable.h"
#include "board/TargetKinds.h"

namespace Toffola::Tests {

// Static, so both counts run on over every instance in the process; a test that compares them has
// to start from a known value.
int RecordingTarget::initCount = 0;
int RecordingTarget::marked = 0;

std::string FixturePath(const std::string& name) {
    return std::string(TOFFOLA_SOURCE_DIR) + "/tests/board/fixtures/" + name;
}

std::string ReadFixture(const std::string& name) {
    std::ifstream in(FixturePath(name), std::ios::binary);
    // A non-fatal check: with the file missing the function goes on and returns empty text.
    EXPECT_TRUE(in) << "missing fixture " << name;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::shared_ptr<Scripts::Level::LevelData> LoadFixtureLevel(const std::string& name) {
    std::vector<Scripts::Level::LevelProblem> problems;
    auto level = Scripts::Level::LevelRecord::FromText(ReadFixture(name), 1, problems);
    // Each problem becomes its own failure, and the level is still returned, so callers must be
    // ready for null.
    for (const auto& p : problems)
        ADD_FAILURE() << p.Format(name);
    return level;
}

void RecordingTarget::RegisterEverywhere() {
    // Every kind of the shipped catalogue, the square kinds' targets with them.
    const auto catalogue = Scripts::Level::TargetEditorScriptable::Load().value();
    for (const auto& kind : catalogue.targets)
        Scripts::TargetScripts::TargetKinds::Register(
            kind.name, []() -> std::unique_ptr<Scripts::TargetScripts::Target> {
                return std::make_unique<RecordingTarget>();
            });
}

}  // namespace Toffola::Tests

#pragma once

#include <memory>
#include <string>

#include "board/LevelData.h"
#include "board/Target.h"

namespace Toffola::Tests {

// Path of a file under tests/board/fixtures/.
std::string FixturePath(const std::string& name);
std::string ReadFixture(const std::string& name);

// A parsed fixture level record (fails the test when it does not read cleanly).
std::shared_ptr<Scripts::Level::LevelData> LoadFixtureLevel(const std::string& name);

// A target kind standing in for the real ones, which live with the level play code: it
// records how it was initialised.
class RecordingTarget : public Scripts::TargetScripts::Target {
  public:
    static int initCount;
    static int marked;

    int GetDestinationCount() override { return 0; }
    int GetDestinationCountSublevel() override { return 0; }
    void InitTarget() override { ++initCount; }
    int CountTarget() override { return amount; }
    int GetCount(const std::string&) override { return amount; }
    int CountTargetSublevel() override { return amount; }
    void FulfillTarget(std::span<Scripts::Items::Item* const>) override {}
    void FulfillTarget(std::span<Scripts::Blocks::Square* const>) override {}
    bool IsTargetReachedSublevel() override { return false; }
    bool IsTotalTargetReached() override { return false; }
    void MarkCounted(Scripts::Blocks::Square&) override { ++marked; }

    // Fills every kind of the table with this recording kind.
    static void RegisterEverywhere();
};

}  // namespace Toffola::Tests

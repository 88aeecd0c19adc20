/*
 * Checks text lookup by string key and by number, first against a small table written to a
 * temporary folder and then against the shipped English one. Resource root and language are
 * process-wide, so the fixture sets the root before a test picks a language and puts both back
 * afterwards.
 */
#include "platform/storage/Localization.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/LogCapture.h"
#include "platform/storage/Resources.h"
#include "tests/platform/support/ServiceTempDirectory.h"

namespace Toffola::Platform {
namespace {

namespace fs = std::filesystem;

class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(root_ / "Localization");
        // The stream is a temporary, so the file is closed and complete when this statement ends.
        // Two entries are unusable: "bad" holds a number and "x1" is not a numeric key.
        std::ofstream(root_ / "Localization" / "Italiano.json") << R"({
            "language": "Italiano",
            "keys": {"life after": " vita tra ", "bad": 5},
            "numbers": {"41": "Mosse", "x1": "not a number", "77": "Tempo"}
        })";
        Resources::SetRoot(root_);
    }
    void TearDown() override {
        // The root goes back first, so English is not looked for in a folder that holds Italiano
        // alone.
        Resources::SetRoot({});
        Localization::SetLanguage("English");
    }
    // Must stay above root_, which is initialized from its path.
    Testing::ServiceTempDirectory temp_{"localization"};
    const fs::path root_ = temp_.path();
};

TEST_F(LocalizationTest, TextsByKeyAndNumberWithTheCallersFallback) {
    LogCapture log;
    Localization::SetLanguage("Italiano");
    EXPECT_EQ(Localization::language(), "Italiano");
    EXPECT_EQ(Localization::GetText("life after", "fallback"), " vita tra ");
    EXPECT_EQ(Localization::GetText(41, "Moves"), "Mosse");
    EXPECT_EQ(Localization::GetText(77, "Time"), "Tempo");
    EXPECT_EQ(Localization::GetText(42, "own text"), "own text");
    EXPECT_EQ(Localization::GetText("unknown key", "own text"), "own text");
    // Entries that are not texts are reported and left to the fallback.
    EXPECT_EQ(Localization::GetText("bad", "fb"), "fb");
    // One warning each for "bad" and "x1"; the lookups of 42 and "unknown key" fall back without
    // adding any.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(LocalizationTest, LanguageWithoutATableFallsBackAndIsReportedOnce) {
    LogCapture log;
    Localization::SetLanguage("Klingon");
    EXPECT_EQ(Localization::GetText(41, "Moves"), "Moves");
    EXPECT_EQ(Localization::GetText("life after", "x"), "x");
    // Two lookups miss, but the absent table is reported once.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Klingon"));
}

TEST(LocalizationShippedTest, EnglishTableHasTheLimitCaptions) {
    Resources::SetRoot({});
    Localization::SetLanguage("English");
    // The "?" fallback differs from the caption, so a missing entry cannot pass as a found one.
    EXPECT_EQ(Localization::GetText(41, "?"), "Moves");
    EXPECT_EQ(Localization::GetText(77, "?"), "Time");
}

}  // namespace
}  // namespace Toffola::Platform

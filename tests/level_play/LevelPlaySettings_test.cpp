/*
 * Checks two pieces of level play that need no running level: the reading of the debug settings
 * record and the camera size that fits a field to the screen. The settings come once from the
 * shipped resource and once from inline JSON, and the sizes run through a table of portrait and
 * landscape cases.
 */
#include <gtest/gtest.h>

#include "level_play/DebugSettings.h"
#include "level_play/OrientationGameCameraHandle.h"
#include "platform/storage/Resources.h"

namespace Toffola::Tests {
namespace {

using Platform::KeyCode;
using Scripts::Level::OrientationGameCameraHandle;
using Scripts::System::DebugSettings;

TEST(DebugSettingsRecord, TheShippedRecordReads) {
    Platform::Resources::SetRoot(std::filesystem::path(TOFFOLA_SOURCE_DIR) / "Resources");
    const auto s = DebugSettings::Load();
    EXPECT_FALSE(s.enableHotkeys);
    EXPECT_EQ(s.Win, KeyCode::W);
    EXPECT_EQ(s.Regen, KeyCode::G);
    EXPECT_FLOAT_EQ(s.TimeScaleItems, 1.0f);
    // The root is shared by the whole process, so it is cleared again before another test runs.
    Platform::Resources::SetRoot({});
}

TEST(DebugSettingsRecord, KeysAndFlagsAreReadAndBadValuesKeepTheirDefaults) {
    const auto s = DebugSettings::FromJson(nlohmann::json::parse(R"({
        "enableHotkeys": true, "AI": "yes", "TimeScaleUI": 0.5,
        "Win": "F2", "Lose": "Alpha7", "Restart": "Escape", "Back": "NoSuchKey", "Regen": 3,
        "TestLanguage": "German"})"));
    EXPECT_TRUE(s.enableHotkeys);
    // "yes" is a string, not a boolean, so AI stays false; in the same way the unknown name
    // "NoSuchKey" leaves Back at B and the number 3 leaves Regen at G.
    EXPECT_FALSE(s.AI);
    EXPECT_FLOAT_EQ(s.TimeScaleUI, 0.5f);
    EXPECT_EQ(s.Win, KeyCode::F2);
    EXPECT_EQ(s.Lose, KeyCode::Alpha7);
    EXPECT_EQ(s.Restart, KeyCode::Escape);
    EXPECT_EQ(s.Back, KeyCode::B);
    EXPECT_EQ(s.Regen, KeyCode::G);
    EXPECT_EQ(s.TestLanguage, "German");
}

struct FitCase {
    const char* name;
    bool landscape;
    float w, h, W, H, p;
    float size;
};

class CameraFitTest : public testing::TestWithParam<FitCase> {};

TEST_P(CameraFitTest, Size) {
    const auto& c = GetParam();
    const float size = c.landscape
                           ? OrientationGameCameraHandle::LandscapeSize(c.w, c.h, c.W, c.H)
                           : OrientationGameCameraHandle::PortraitSize(c.w, c.h, c.W, c.H, c.p);
    EXPECT_NEAR(size, c.size, 1e-4f);
}

// Worked sizes: the wide field in portrait gives 9.6 * 1280 / 720 / 2 + 1.5 = 10.03, the panel
// case (9.6 + 2 * 2) / 2 + 1.5 = 8.3. Landscape gives 5.3 and 4.7, and a field of size zero gets
// the floor of 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraFitTest,
    testing::Values(
        // 9 x 9 field: 9.6 units wide and high.
        FitCase{"PortraitWidthBound", false, 9.6f, 9.6f, 720, 1280, 0.0f,
                9.6f * 1280 / 720 * 0.5f + 1.5f},
        FitCase{"PortraitPanelBound", false, 2.4f, 9.6f, 720, 1280, 2.0f,
                (9.6f + 4.0f) * 0.5f + 1.5f},
        FitCase{"LandscapeHeightBound", true, 2.4f, 9.6f, 1280, 720, 0.0f, 9.6f * 0.5f + 0.5f},
        FitCase{"LandscapeWidthBound", true, 9.6f, 2.4f, 1280, 720, 0.0f,
                9.6f * 720 / 1280 * 0.5f + 2.0f},
        FitCase{"SmallFieldGetsTheMinimum", true, 0.0f, 0.0f, 1280, 720, 0.0f, 3.0f}),
    [](const testing::TestParamInfo<FitCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Toffola::Tests

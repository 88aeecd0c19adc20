/*
 * Draws through SDL without a display and checks the results by their size, their number of
 * colours or the logged error, not by exact pixels, so small differences in rendering do not
 * matter. Pictures make a round trip: run the scene, write a PNG, read it back. Tests skip where
 * SDL's offscreen driver or the default fonts are absent, so a passing run may have drawn nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/WindowRunner.h"
#include "scenes/GameArt.h"
#include "tests/scenes/support/ScreenTempDir.h"
#include "tests/scenes/support/WindowTestScene.h"

namespace Toffola::Platform {
namespace {

struct Shape {
    int width, height;
};

class OffscreenScreenshot : public ::testing::TestWithParam<Shape> {};

// The picture `toffola --screenshot` writes, drawn without any display.
TEST_P(OffscreenScreenshot, DrawsTheSceneIntoAPngWithoutADisplay) {
    Engine engine;
    WindowRunner::Options options;
    options.window.offscreen = true;
    options.window.width = GetParam().width;
    options.window.height = GetParam().height;
    options.sound = false;
    if (!WindowRunner::Attach(engine, options))
        GTEST_SKIP() << "SDL has no offscreen video driver here";
    Scenes::GameArt art(60, 0.5f);
    Testing::WindowTestScene scene;
    scene.Build(art);
    Testing::ScreenTempDir dir;
    std::string path = dir.File("shot.png");
    ASSERT_EQ(WindowRunner::Run(engine, path, 0), 0);
    Bitmap shot = PngFile::Read(path);
    ASSERT_EQ(shot.width(), GetParam().width);
    ASSERT_EQ(shot.height(), GetParam().height);
    EXPECT_GT(shot.CountColors(500), 300) << "the board, its items and the UI all show";
}

// The shapes mirror each other, so width and height swapped anywhere on the way to the file fail
// the size checks.
INSTANTIATE_TEST_SUITE_P(Orientations, OffscreenScreenshot,
                         ::testing::Values(Shape{360, 640}, Shape{640, 360}));

TEST(ScreenshotErrors, AHeadlessEngineOrABadPathIsReportedNotFatal) {
    Engine engine;  // the null renderer
    LogCapture log;
    // Must come before Attach, while the engine still has its null renderer. The one log gathers
    // both failures, hence a different phrase is looked for after each.
    EXPECT_FALSE(Screenshot::Write(engine, "/tmp/unused.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not drawing"));
    WindowRunner::Options options;
    options.window.offscreen = true;
    options.window.width = 64;
    options.window.height = 64;
    options.sound = false;
    if (!WindowRunner::Attach(engine, options))
        GTEST_SKIP() << "SDL has no offscreen video driver here";
    EXPECT_FALSE(Screenshot::Write(engine, "/nonexistent-folder/shot.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be written"));
}

TEST(FontLibraryTest, AMissingFontNamesItsPackageAndTextIsSkipped) {
    Testing::ScreenTempDir empty;
    // Starts capturing before the library exists, so an error logged during its construction is
    // caught.
    LogCapture log;
    FontLibrary fonts({empty.File("")});
    EXPECT_FALSE(fonts.available());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "fonts-dejavu-core"));
    TextRenderer text(fonts);
    EXPECT_TRUE(text.Render("<b>Hi</b>", {}).empty());
}

TEST(FontLibraryTest, WrappedRichTextIsDrawnLineByLine) {
    FontLibrary fonts;
    if (!fonts.available()) GTEST_SKIP() << "no DejaVu font on this machine";
    TextRenderer text(fonts);
    TextStyle style;
    style.size = 20;
    Bitmap one = text.Render("Level <b>3</b>", style);
    // One pixel less than the unwrapped line forces a break: a 90-pixel line gets 89, and the 3
    // moves down. Two lines need only exceed one and a half times the height, which leaves room
    // for line spacing.
    style.wrapWidth = one.width() - 1;
    Bitmap two = text.Render("Level <b>3</b>", style);
    EXPECT_GT(two.height(), one.height() * 3 / 2);
    EXPECT_LT(two.width(), one.width());
    // The tag must override the default style's size. A capital L is shorter than its font size,
    // so passing 40 takes the full line height.
    Bitmap big = text.Render("<size=40>L</size>", TextStyle{});
    EXPECT_GT(big.height(), 40);
}

}  // namespace
}  // namespace Toffola::Platform

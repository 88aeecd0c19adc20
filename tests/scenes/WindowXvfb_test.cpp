#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/WindowRunner.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameArt.h"
#include "scenes/PlayerSettings.h"
#include "tests/platform/support/OwnDisplay.h"
#include "tests/scenes/support/ScreenTempDir.h"
#include "tests/scenes/support/SdlEvents.h"
#include "tests/scenes/support/WindowTestScene.h"

namespace Toffola::Platform {
namespace {

// The real window on a display (Xvfb in the test run): SDL's own event queue carries the
// clicks and the typing, as when a player uses the game.
class RealWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            GTEST_SKIP() << "no DISPLAY: the window test needs Xvfb";
        WindowRunner::Options options;
        options.sound = false;
        ASSERT_TRUE(WindowRunner::Attach(engine, options));
        renderer = dynamic_cast<SdlRenderer*>(&engine.renderer());
        ASSERT_NE(renderer, nullptr);
        ASSERT_FALSE(renderer->window().offscreen()) << "a window opens on the display";
        scene.Build(art);
        engine.RunFrame();
        player.emplace(engine, *renderer);
    }

    Testing::OwnDisplay display;
    Engine engine;
    SdlRenderer* renderer = nullptr;
    std::optional<Testing::SdlEvents> player;
    Scenes::GameArt art{70, 1};
    Testing::WindowTestScene scene;
};

TEST_F(RealWindow, ClicksAButtonTypesIntoAFieldAndWritesTheScreen) {
    player->Click(scene.playButton.Get());
    EXPECT_EQ(scene.clicks, 1);
    EXPECT_EQ(scene.clicksLabel->text, "Clicks: <b>1</b>");

    player->Click(scene.nameField.Get());
    ASSERT_TRUE(scene.nameField->isFocused());
    player->Type("Ada");
    player->Type(" L.");
    EXPECT_EQ(scene.nameField->text(), "Ada L.");

    player->Click(scene.passwordField.Get());
    player->Type("hunter2");
    EXPECT_EQ(scene.passwordField->text(), "hunter2");
    EXPECT_EQ(scene.passwordField->textComponent->text, "*******");

    Testing::ScreenTempDir dir;
    std::string path = dir.File("window.png");
    ASSERT_TRUE(Screenshot::Write(engine, path));
    Bitmap shot = PngFile::Read(path);
    ASSERT_FALSE(shot.empty());
    EXPECT_FALSE(shot.IsUniform());
    EXPECT_GT(shot.CountColors(500), 300);
}

// F11 fills the display with the window and brings it back to its size; Alt+Enter does the
// same; each change is stored for the next start.
TEST_F(RealWindow, F11AndAltEnterSwitchTheFullScreenAndTheChoiceIsStored) {
    Testing::ScreenTempDir data;
    PlayerPrefs::SetDataDirectory(data.File(""));
    Scenes::PlayerSettings::Install("");
    renderer->window().Resize(360, 640);  // within the display, so its size comes back whole
    engine.RunFrame();
    const int width = renderer->screenWidth(), height = renderer->screenHeight();
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    struct Case {
        int key, held;
        bool full;
    };
    for (const Case& c :
         {Case{SDLK_F11, 0, true}, Case{SDLK_F11, 0, false}, Case{SDLK_RETURN, SDLK_LALT, true},
          Case{SDLK_RETURN, SDLK_RALT, false}}) {
        player->Key(c.key, c.held);
        // The display answers in its own time: a few frames at most.
        const int wantedWidth = c.full ? display.w : width;
        engine.RunUntil([&] { return renderer->screenWidth() == wantedWidth; }, 1.0);
        EXPECT_EQ(renderer->fullscreen(), c.full) << c.key << "+" << c.held;
        EXPECT_EQ(PlayerPrefs::GetInt(Scenes::PlayerSettings::kFullscreen), c.full ? 1 : 0);
        EXPECT_EQ(renderer->screenWidth(), c.full ? display.w : width);
        EXPECT_EQ(renderer->screenHeight(), c.full ? display.h : height);
    }
    PlayerPrefs::SetDataDirectory({});
}

}  // namespace
}  // namespace Toffola::Platform

namespace Toffola::Platform {
namespace {

// Opened to fit the display, a portrait window taller than the display keeps its shape within
// 90% of the display's height, and the player may resize it.
TEST(FittedWindow, StaysWithinNinetyPercentOfTheDisplayKeepingItsShape) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no DISPLAY: needs Xvfb";
    SdlWindow::Options options;
    options.width = 720;
    options.height = 4000;
    options.fitDisplay = true;
    auto window = SdlWindow::Open(options);
    ASSERT_TRUE(window && !window->offscreen());
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    EXPECT_LE(window->height(), 0.9 * usable.h + 1);
    EXPECT_GT(window->height(), 0.8 * usable.h);
    EXPECT_NEAR(static_cast<double>(window->width()) / window->height(), 720.0 / 4000.0, 0.01);
    EXPECT_NE(SDL_GetWindowFlags(window->window()) & SDL_WINDOW_RESIZABLE, 0u);
}

}  // namespace
}  // namespace Toffola::Platform

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/WindowRunner.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameArt.h"
#include "tests/scenes/support/ScreenTempDir.h"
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
    }

    // SDL mouse events at the centre of a UI element, in window coordinates (y down).
    void ClickThroughSdl(Component* target) {
        Vector2 centre = target->GetComponent<RectTransform>()->screenCenter();
        int x = static_cast<int>(centre.x),
            y = renderer->screenHeight() - static_cast<int>(centre.y);
        Uint32 window = SDL_GetWindowID(renderer->window().window());
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
        e = {};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        engine.RunFrame();
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        engine.RunFrame();
    }

    void TypeThroughSdl(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(renderer->window().window());
        SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
        SDL_PushEvent(&e);
        engine.RunFrame();
    }

    Engine engine;
    SdlRenderer* renderer = nullptr;
    Scenes::GameArt art{70, 1};
    Testing::WindowTestScene scene;
};

TEST_F(RealWindow, ClicksAButtonTypesIntoAFieldAndWritesTheScreen) {
    ClickThroughSdl(scene.playButton.Get());
    EXPECT_EQ(scene.clicks, 1);
    EXPECT_EQ(scene.clicksLabel->text, "Clicks: <b>1</b>");

    ClickThroughSdl(scene.nameField.Get());
    ASSERT_TRUE(scene.nameField->isFocused());
    TypeThroughSdl("Ada");
    TypeThroughSdl(" L.");
    EXPECT_EQ(scene.nameField->text(), "Ada L.");

    ClickThroughSdl(scene.passwordField.Get());
    TypeThroughSdl("hunter2");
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

}  // namespace
}  // namespace Toffola::Platform

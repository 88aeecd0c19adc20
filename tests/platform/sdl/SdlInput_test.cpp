/*
 * Checks how SDL keys and events become the engine's input state, and how an offscreen window
 * answers requests for the full screen. Events go through SDL's own queue: a test pushes them,
 * lets the device pump them into an InputState, and calls BeginFrame before it reads the result.
 * Tests that need a window skip themselves when none can be opened.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/InputState.h"
#include "platform/sdl/SdlInputDevice.h"

namespace Toffola::Platform {
namespace {

// A 100 x 200 window drawn offscreen; none when SDL has no offscreen driver here.
std::shared_ptr<SdlWindow> OffscreenWindow() {
    SdlWindow::Options options;
    options.offscreen = true;
    options.width = 100;
    options.height = 200;
    return SdlWindow::Open(options);
}

// Several SDL keys may share one KeyCode, as both enter keys do, and a key without a mapping gives
// None.
TEST(SdlInputDeviceTest, MapsTheKeysTheGameReads) {
    struct Case {
        int sdl;
        KeyCode key;
    };
    const Case cases[] = {{SDLK_ESCAPE, KeyCode::Escape},
                          {SDLK_AC_BACK, KeyCode::Escape},
                          {SDLK_RETURN, KeyCode::Return},
                          {SDLK_KP_ENTER, KeyCode::Return},
                          {SDLK_BACKSPACE, KeyCode::Backspace},
                          {SDLK_a, KeyCode::A},
                          {SDLK_z, KeyCode::Z},
                          {SDLK_0, KeyCode::Alpha0},
                          {SDLK_9, KeyCode::Alpha9},
                          {SDLK_F12, KeyCode::F12},
                          {SDLK_LCTRL, KeyCode::LeftControl},
                          {SDLK_LALT, KeyCode::LeftAlt},
                          {SDLK_RALT, KeyCode::RightAlt},
                          {SDLK_CAPSLOCK, KeyCode::None}};
    for (const Case& c : cases)
        EXPECT_EQ(SdlInputDevice::MapKey(c.sdl), c.key) << c.sdl;
}

// Mouse and touch come out as one pointer with the origin at the bottom left.
TEST(SdlInputDeviceTest, TurnsWindowEventsIntoOnePointerKeysAndText) {
    std::shared_ptr<SdlWindow> window = OffscreenWindow();
    if (!window) GTEST_SKIP() << "SDL has no offscreen video driver here";
    SdlInputDevice device(window);
    InputState state;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 10;
    e.button.y = 50;
    SDL_PushEvent(&e);
    // SDL_Event is a union, so it is cleared before it takes another kind of event; leftovers of
    // the mouse fields would otherwise be read as key data.
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_TEXTINPUT;
    // The text field is a fixed array inside the event, so the bytes are copied in, bounded by its
    // size.
    SDL_strlcpy(e.text.text, "\xC3\xA8", sizeof(e.text.text));
    SDL_PushEvent(&e);
    device.Pump(state);
    state.BeginFrame();
    // SDL counts y from the top: 200 - 50 = 150 from the bottom.
    EXPECT_EQ(state.pointerPosition(), Vector2(10, 150));
    EXPECT_TRUE(state.buttonDown(1));
    EXPECT_TRUE(state.keyDown(KeyCode::Escape));
    EXPECT_EQ(state.text(), "\xC3\xA8");

    e = {};
    e.type = SDL_FINGERDOWN;
    // Touch positions are fractions of the window: 0.5 * 100 = 50 across, and 0.25 * 200 = 50 from
    // the top, again 150 from the bottom.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    device.Pump(state);
    state.BeginFrame();
    EXPECT_EQ(state.pointerPosition(), Vector2(50, 150));
    EXPECT_TRUE(state.buttonDown(0)) << "a touch is the primary button";
    e.type = SDL_FINGERUP;
    SDL_PushEvent(&e);
    device.Pump(state);
    state.BeginFrame();
    EXPECT_TRUE(state.buttonUp(0));

    // Losing the keyboard focus shows for one frame; getting it back does not count as a loss.
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    device.Pump(state);
    state.BeginFrame();
    EXPECT_TRUE(state.focusLost());
    EXPECT_FALSE(state.focused());
    // The event type is still set from above; only the kind of window event changes.
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    device.Pump(state);
    state.BeginFrame();
    EXPECT_FALSE(state.focusLost());
    EXPECT_TRUE(state.focused());
}

// The offscreen window has no screen to fill: asking for it is refused and nothing changes.
TEST(SdlWindowTest, AnOffscreenWindowRefusesTheFullScreen) {
    std::shared_ptr<SdlWindow> window = OffscreenWindow();
    if (!window) GTEST_SKIP() << "SDL has no offscreen video driver here";
    EXPECT_FALSE(window->SetFullscreen(true));
    EXPECT_FALSE(window->fullscreen());
    // Leaving the full screen succeeds, since the window is already in that state.
    EXPECT_TRUE(window->SetFullscreen(false));
    EXPECT_EQ(window->width(), 100);
}

}  // namespace
}  // namespace Toffola::Platform

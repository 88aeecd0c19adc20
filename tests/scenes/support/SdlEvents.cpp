/*
 * Turns engine screen points and key codes into SDL events and runs engine frames to have them
 * handled. Move and Button only queue an event; the public methods decide where the frames fall
 * between them.
 */
#include "tests/scenes/support/SdlEvents.h"

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/ui/RectTransform.h"

namespace Toffola::Testing {

using Platform::Vector2;

unsigned SdlEvents::WindowId() const {
    return SDL_GetWindowID(renderer_.window().window());
}

void SdlEvents::Move(Vector2 at) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = WindowId();
    e.motion.x = static_cast<int>(at.x);
    // SDL counts y downwards from the top, the engine upwards from the bottom: at height 1280, y
    // 100 is sent as 1180.
    e.motion.y = renderer_.screenHeight() - static_cast<int>(at.y);
    SDL_PushEvent(&e);
}

void SdlEvents::Button(Vector2 at, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = WindowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(at.x);
    e.button.y = renderer_.screenHeight() - static_cast<int>(at.y);
    SDL_PushEvent(&e);
}

void SdlEvents::Click(Platform::Component* target) {
    Click(target->GetComponent<Platform::RectTransform>()->screenCenter());
}

void SdlEvents::Click(Vector2 at) {
    // The pointer arrives before the press, and a frame runs between press and release so the
    // button is seen held.
    Move(at);
    Button(at, true);
    engine_.RunFrame();
    Button(at, false);
    engine_.RunFrame();
}

void SdlEvents::Drag(Vector2 from, Vector2 to) {
    Move(from);
    Button(from, true);
    engine_.RunFrame();
    Move(to);
    engine_.RunFrame();
    engine_.RunFrame();
    Button(to, false);
    engine_.RunFrame();
}

void SdlEvents::Key(int sdlKey, int heldKey) {
    SDL_Event e{};
    e.key.windowID = WindowId();
    // One event is refilled for each push, as SDL copies it into the queue. The modifier goes down
    // first and up last.
    auto push = [&](int key, bool down) {
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    };
    if (heldKey != 0) push(heldKey, true);
    push(sdlKey, true);
    engine_.RunFrame();
    push(sdlKey, false);
    if (heldKey != 0) push(heldKey, false);
    engine_.RunFrame();
}

void SdlEvents::Type(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = WindowId();
    // Text longer than the event's fixed buffer is cut to fit.
    SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
    SDL_PushEvent(&e);
    engine_.RunFrame();
}

}  // namespace Toffola::Testing

/*
 * Translates SDL's event queue into the engine's input. Pump empties the queue and puts each event
 * it knows into the InputState in order of arrival, with positions and key codes already
 * converted. The clipboard methods stand apart from that and talk to SDL directly.
 */
#include "platform/sdl/SdlInputDevice.h"

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/core/InputState.h"

namespace Toffola::Platform {

KeyCode SdlInputDevice::MapKey(int key) {
    // Letters, digits and function keys are consecutive in SDL, so the distance from the first is
    // carried over: SDLK_c lies 2 past SDLK_a and becomes A + 2. KeyCode must keep these three
    // runs consecutive and in the same order.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        // Android's back button arrives as this key.
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

void SdlInputDevice::Pump(InputState& state) {
    float height = static_cast<float>(window_->height());
    float width = static_cast<float>(window_->width());
    // SDL counts y down from the top edge: in a window 600 high, its y of 10 becomes 590.
    auto at = [height](float x, float y) { return Vector2{x, height - y}; };
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                if (Engine* engine = Engine::Current()) engine->Quit();
                break;
            case SDL_MOUSEMOTION:
                state.QueuePointerMove(
                    at(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Side buttons and other extras become -1 and are dropped below.
                int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                             : e.button.button == SDL_BUTTON_RIGHT  ? 1
                             : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                    : -1;
                if (button < 0) break;
                // The position goes in before the button, so a press or release follows the place
                // where it happened.
                state.QueuePointerMove(
                    at(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                state.QueueButton(button, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_FINGERMOTION:
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
                // SDL gives finger positions as fractions of the window: 0.25 across a window 800
                // wide is 200. Scaling comes before the flip, which works in pixels.
                state.QueuePointerMove(at(e.tfinger.x * width, e.tfinger.y * height));
                // A finger acts as the primary button, down while it touches.
                if (e.type != SDL_FINGERMOTION) state.QueueButton(0, e.type == SDL_FINGERDOWN);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                KeyCode key = MapKey(e.key.keysym.sym);
                // A held key makes SDL send further key-down events marked as repeats; dropping
                // them leaves one press and one release.
                if (key == KeyCode::None || e.key.repeat != 0) break;
                state.QueueKey(key, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_TEXTINPUT:
                state.QueueText(e.text.text);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    state.QueueFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                break;
            default:
                break;
        }
    }
}

bool SdlInputDevice::ReadClipboard(std::string& text) const {
    // SDL's clipboard needs the video subsystem. On false, the caller's text is left as it was.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_HasClipboardText() != SDL_TRUE) return false;
    char* copied = SDL_GetClipboardText();
    // SDL hands over a copy that must be released with SDL_free, which also accepts null.
    text = copied != nullptr ? copied : "";
    SDL_free(copied);
    return true;
}

void SdlInputDevice::WriteClipboard(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetClipboardText(text.c_str());
}

}  // namespace Toffola::Platform

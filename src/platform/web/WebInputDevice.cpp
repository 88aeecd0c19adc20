/*
 * Collects the page's events in a queue and replays them into the engine's input state when Pump
 * runs. Pointer, Key and Text translate on arrival, so the queue already holds engine coordinates
 * and key codes. Pump empties the queue, then compares the interface's focus with the keyboard
 * state last sent to the page.
 */
#include "platform/web/WebInputDevice.h"

#include <map>

#include "platform/core/InputState.h"
#include "platform/ui/EventSystem.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Toffola::Platform {

namespace {

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(void, toffola_show_keyboard, (int shown), { Module.toffolaPage.showKeyboard(!!shown); });
// clang-format on
#else
void toffola_show_keyboard(int) {}
#endif

}  // namespace

WebInputDevice::WebInputDevice(int canvasHeight) : height_(canvasHeight) {
    Instance = this;
}

WebInputDevice::~WebInputDevice() {
    // A newer device may have taken the slot; destroying the older one must not clear it.
    if (Instance == this) Instance = nullptr;
}

// Named keys are looked up first, then single characters, then function keys; anything else gives
// None.
KeyCode WebInputDevice::MapKey(const std::string& key) {
    static const std::map<std::string, KeyCode> named = {
        {"Escape", KeyCode::Escape},
        {"GoBack", KeyCode::Escape},
        {"Enter", KeyCode::Return},
        {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},
        {" ", KeyCode::Space},
        {"Delete", KeyCode::Delete},
        {"ArrowLeft", KeyCode::LeftArrow},
        {"ArrowRight", KeyCode::RightArrow},
        {"ArrowUp", KeyCode::UpArrow},
        {"ArrowDown", KeyCode::DownArrow},
        {"Home", KeyCode::Home},
        {"End", KeyCode::End},
        {"Shift", KeyCode::LeftShift},
        {"Control", KeyCode::LeftControl},
    };
    if (auto found = named.find(key); found != named.end()) return found->second;
    // Upper and lower case give the same key: 'c' and 'C' are both A + 2. The sums rely on
    // letters, digits and function keys being consecutive in KeyCode.
    if (key.size() == 1) {
        const char c = key[0];
        if (c >= 'a' && c <= 'z')
            return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        if (c >= 'A' && c <= 'Z')
            return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c >= '0' && c <= '9')
            return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        // "F5" gives 5 and so F1 + 4; "F13" is out of range, and an F followed by no number reads
        // as 0, so both give None.
        const int n = std::atoi(key.c_str() + 1);
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    return KeyCode::None;
}

void WebInputDevice::Pointer(int kind, float x, float yFromTop) {
    // The page measures from the top and the engine from the bottom: at height 720, 100 from the
    // top becomes 620. The height is the one set when the event arrives.
    const Vector2 at{x, static_cast<float>(height_) - yFromTop};
    queue_.push_back({kind == 1   ? Event::Kind::Press
                      : kind == 2 ? Event::Kind::Release
                                  : Event::Kind::Move,
                      at});
}

void WebInputDevice::Key(const std::string& key, bool down) {
    const KeyCode code = MapKey(key);
    // Keys without a code are dropped here; typed characters come separately through Text.
    if (code != KeyCode::None) queue_.push_back({Event::Kind::Key, {}, code, down});
}

void WebInputDevice::Text(const std::string& utf8) {
    if (!utf8.empty()) queue_.push_back({Event::Kind::Text, {}, KeyCode::None, false, utf8});
}

void WebInputDevice::Pump(InputState& state) {
    // Arrival order is kept, so a press and release within one frame both reach the state, in that
    // order.
    for (Event& e : queue_) {
        switch (e.kind) {
            case Event::Kind::Move:
                state.QueuePointerMove(e.at);
                break;
            case Event::Kind::Press:
            case Event::Kind::Release:
                // The position goes first, so that the button change applies where the pointer is,
                // even without a move event before it.
                state.QueuePointerMove(e.at);
                state.QueueButton(0, e.kind == Event::Kind::Press);
                break;
            case Event::Kind::Key:
                state.QueueKey(e.key, e.down);
                break;
            case Event::Kind::Text:
                state.QueueText(e.text);
                break;
        }
    }
    queue_.clear();
    // A phone shows its keyboard only for a focused field of the page.
    const EventSystem* events = EventSystem::current();
    const bool wanted = events != nullptr && events->focused() != nullptr;
    // The page is told only when the wish changes, not on every frame.
    if (wanted != keyboardShown_) {
        keyboardShown_ = wanted;
        toffola_show_keyboard(wanted ? 1 : 0);
    }
}

}  // namespace Toffola::Platform

#pragma once

#include <string>
#include <vector>

#include "platform/core/IInputDevice.h"
#include "platform/core/KeyCode.h"
#include "platform/core/Vector2.h"

namespace Toffola::Platform {

// The page's pointer, touch and key events, queued as they arrive (between frames) and handed to
// the engine in the platform phase. The page reports one pointer: the mouse or the first finger
// (pointer events with touch-action off), in canvas pixels from the top left. When a text input
// of the game takes the focus, the page focuses a hidden text field of its own so that a phone
// shows its keyboard; typed text arrives as text events.
class WebInputDevice final : public IInputDevice {
  public:
    static inline WebInputDevice* Instance = nullptr;

    explicit WebInputDevice(int canvasHeight);
    ~WebInputDevice() override;

    void Pump(InputState& state) override;

    // 0 move, 1 press, 2 release.
    void Pointer(int kind, float x, float yFromTop);
    // A DOM KeyboardEvent.key value ("Escape", "Enter", "a", ...).
    void Key(const std::string& key, bool down);
    void Text(const std::string& utf8);
    void SetCanvasHeight(int height) { height_ = height; }

    static KeyCode MapKey(const std::string& key);

  private:
    struct Event {
        enum class Kind { Move, Press, Release, Key, Text } kind;
        Vector2 at;
        KeyCode key = KeyCode::None;
        bool down = false;
        std::string text;
    };
    std::vector<Event> queue_;
    int height_;
    bool keyboardShown_ = false;
};

}  // namespace Toffola::Platform

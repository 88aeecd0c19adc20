#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/KeyCode.h"
#include "platform/core/Vector2.h"

namespace Toffola::Platform {

// Pointer, buttons, keys and typed text of one engine. Events are queued (by the input device or
// by tests and the simulator) and applied in the platform phase (3) of the next frame, so
// "down this frame" and "up this frame" hold for exactly one frame. A press and a release queued
// for the same frame both show (down and up) and leave the button released.
class InputState {
  public:
    static constexpr int kButtons = 3;  // 0 primary, 1 secondary, 2 middle

    // Pointer position in screen pixels, origin at the bottom left.
    void QueuePointerMove(Vector2 screenPosition);
    void QueueButton(int button, bool down);
    void QueueKey(KeyCode key, bool down);
    void QueueText(const std::string& utf8);
    // The window lost (false) or regained (true) the keyboard focus.
    void QueueFocus(bool focused);

    // Clears the per-frame flags and applies the queued events (the engine calls it).
    void BeginFrame();

    Vector2 pointerPosition() const { return pointer_; }
    bool buttonDown(int button) const { return Valid(button) && buttonDown_[button]; }
    bool button(int button) const { return Valid(button) && buttonHeld_[button]; }
    bool buttonUp(int button) const { return Valid(button) && buttonUp_[button]; }
    bool keyDown(KeyCode key) const { return keyDown_[Index(key)]; }
    bool key(KeyCode key) const { return keyHeld_[Index(key)]; }
    bool keyUp(KeyCode key) const { return keyUp_[Index(key)]; }
    bool anyKeyDown() const { return anyKeyDown_; }
    // Text typed this frame (UTF-8).
    const std::string& text() const { return text_; }
    // The window lost the focus this frame.
    bool focusLost() const { return focusLost_; }
    bool focused() const { return focused_; }

  private:
    enum class Kind { Move, Button, Key, Text, Focus };
    struct Event {
        Kind kind;
        Vector2 position;
        int code = 0;
        bool down = false;
        std::string text;
    };
    static bool Valid(int button) { return button >= 0 && button < kButtons; }
    static int Index(KeyCode key) {
        int i = static_cast<int>(key);
        return i >= 0 && i < static_cast<int>(KeyCode::Count) ? i : 0;
    }

    std::vector<Event> queue_, applying_;
    Vector2 pointer_;
    std::array<bool, kButtons> buttonDown_{}, buttonHeld_{}, buttonUp_{};
    std::array<bool, static_cast<int>(KeyCode::Count)> keyDown_{}, keyHeld_{}, keyUp_{};
    bool anyKeyDown_ = false;
    bool focusLost_ = false;
    bool focused_ = true;
    std::string text_;
};

}  // namespace Toffola::Platform

#pragma once

#include <string>

#include "platform/core/KeyCode.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace Toffola::Platform {

// The current engine's input as the game reads it, and the injection points tests and the
// simulator drive it through (applied in the next frame's platform phase). Buttons: 0 primary,
// 1 secondary. Positions are screen pixels, origin bottom left. Without an engine everything
// reads as idle and injections are dropped.
class Input {
  public:
    static Vector3 mousePosition();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    static std::string inputString();
    // The window lost the keyboard focus this frame (the player turned to another window).
    static bool focusLost();

    static void InjectPointerMove(Vector2 screenPosition);
    // Moves the pointer there, then presses / releases the button.
    static void InjectPointerDown(Vector2 screenPosition, int button = 0);
    static void InjectPointerUp(Vector2 screenPosition, int button = 0);
    static void InjectKey(KeyCode key, bool down);
    // Down then up in the same frame.
    static void InjectKeyPress(KeyCode key);
    static void InjectText(const std::string& utf8);
    static void InjectFocus(bool focused);
};

}  // namespace Toffola::Platform

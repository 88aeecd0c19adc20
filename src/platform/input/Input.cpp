/*
 * Forwards static reads and injected events to the input state of the current engine, which is
 * looked up again on every call, so no state is held here between engines. Reads go through Read()
 * and injections through Write(), which differ in what they give when there is no engine.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"

namespace Toffola::Platform {
namespace {

const InputState& Read() {
    static const InputState idle;
    Engine* e = Engine::Current();
    return e ? e->input() : idle;
}

// Null without an engine, so each injection tests the result before queueing.
InputState* Write() {
    Engine* e = Engine::Current();
    return e ? &e->input() : nullptr;
}

}  // namespace

Vector3 Input::mousePosition() {
    return Read().pointerPosition();
}
bool Input::GetMouseButtonDown(int button) {
    return Read().buttonDown(button);
}
bool Input::GetMouseButton(int button) {
    return Read().button(button);
}
bool Input::GetMouseButtonUp(int button) {
    return Read().buttonUp(button);
}
bool Input::GetKeyDown(KeyCode key) {
    return Read().keyDown(key);
}
bool Input::GetKey(KeyCode key) {
    return Read().key(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return Read().keyUp(key);
}
bool Input::anyKeyDown() {
    return Read().anyKeyDown();
}
std::string Input::inputString() {
    return Read().text();
}

void Input::InjectPointerMove(Vector2 screenPosition) {
    if (InputState* s = Write()) s->QueuePointerMove(screenPosition);
}

void Input::InjectPointerDown(Vector2 screenPosition, int button) {
    if (InputState* s = Write()) {
        // Queued ahead of the button so that the press belongs to the new position.
        s->QueuePointerMove(screenPosition);
        s->QueueButton(button, true);
    }
}

void Input::InjectPointerUp(Vector2 screenPosition, int button) {
    if (InputState* s = Write()) {
        // The move goes first here too, so a drag ends at the given point before the button is
        // released.
        s->QueuePointerMove(screenPosition);
        s->QueueButton(button, false);
    }
}

void Input::InjectKey(KeyCode key, bool down) {
    if (InputState* s = Write()) s->QueueKey(key, down);
}

void Input::InjectKeyPress(KeyCode key) {
    InjectKey(key, true);
    InjectKey(key, false);
}

void Input::InjectText(const std::string& utf8) {
    if (InputState* s = Write()) s->QueueText(utf8);
}

bool Input::focusLost() {
    return Read().focusLost();
}

void Input::InjectFocus(bool focused) {
    if (InputState* s = Write()) s->QueueFocus(focused);
}

}  // namespace Toffola::Platform

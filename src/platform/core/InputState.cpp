/*
 * Turns queued input events into held states and one-frame flags. The Queue methods only append to
 * queue_; nothing a reader can see changes until BeginFrame applies the events in the order they
 * were queued.
 */
#include "platform/core/InputState.h"

namespace Toffola::Platform {

void InputState::QueuePointerMove(Vector2 screenPosition) {
    queue_.push_back({Kind::Move, screenPosition, 0, false, {}});
}

void InputState::QueueButton(int button, bool down) {
    queue_.push_back({Kind::Button, {}, button, down, {}});
}

void InputState::QueueKey(KeyCode key, bool down) {
    queue_.push_back({Kind::Key, {}, static_cast<int>(key), down, {}});
}

void InputState::QueueText(const std::string& utf8) {
    queue_.push_back({Kind::Text, {}, 0, false, utf8});
}

void InputState::QueueFocus(bool focused) {
    // Focus events reuse the down field: true means focus gained.
    queue_.push_back({Kind::Focus, {}, 0, focused, {}});
}

void InputState::BeginFrame() {
    buttonDown_.fill(false);
    buttonUp_.fill(false);
    keyDown_.fill(false);
    keyUp_.fill(false);
    anyKeyDown_ = false;
    focusLost_ = false;
    text_.clear();
    // Leaves queue_ with the vector emptied last frame, so both buffers keep their storage.
    applying_.swap(queue_);
    for (const Event& e : applying_) {
        switch (e.kind) {
            case Kind::Move:
                pointer_ = e.position;
                break;
            case Kind::Button:
                if (!Valid(e.code)) break;
                // Flags mark a change of the held state, so a repeated press of a held button sets
                // nothing. A held button released and pressed again in one frame shows both up and
                // down and ends held.
                if (e.down && !buttonHeld_[e.code]) buttonDown_[e.code] = true;
                if (!e.down && buttonHeld_[e.code]) buttonUp_[e.code] = true;
                buttonHeld_[e.code] = e.down;
                anyKeyDown_ = anyKeyDown_ || e.down;
                break;
            case Kind::Key: {
                int i = Index(static_cast<KeyCode>(e.code));
                if (e.down && !keyHeld_[i]) keyDown_[i] = true;
                if (!e.down && keyHeld_[i]) keyUp_[i] = true;
                keyHeld_[i] = e.down;
                anyKeyDown_ = anyKeyDown_ || e.down;
                break;
            }
            case Kind::Text:
                text_ += e.text;
                break;
            case Kind::Focus:
                // Only a change from focused to unfocused counts, and regaining focus in the same
                // frame does not clear the flag.
                focusLost_ = focusLost_ || (focused_ && !e.down);
                focused_ = e.down;
                break;
        }
    }
    applying_.clear();
}

}  // namespace Toffola::Platform

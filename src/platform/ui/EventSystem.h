#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

namespace Toffola::Platform {

class DrawSystem;
class Dropdown;
class InputField;
class InputState;
class ScrollRect;
class Selectable;
struct UIPlacement;

// Turns the pointer and keys into UI events, once a frame after input is read: the topmost UI
// graphic under the pointer takes it (so the board never sees a press on a button or panel), a
// press and release on the same control clicks it, a drag moves a scrolling list, and a press
// on a text input focuses it so typed text, Backspace, Return and Ctrl+V reach it.
class EventSystem {
  public:
    // The current engine's event system; none without one.
    static EventSystem* current();
    // Whether the pointer is over a UI graphic that blocks it (false without an event system).
    static bool IsPointerOverUI();

    bool pointerOverUI() const { return pointerOverUI_; }
    InputField* focused() const { return focused_.Get(); }
    void SetFocus(InputField* field);
    // The drop-down whose list is open: a press anywhere but on it or its list closes it.
    void SetOpenDropdown(Dropdown* dropdown);
    // The topmost raycast target under a screen point (bottom-left origin) of the last layout.
    const UIPlacement* Raycast(Vector2 screen) const;

    // The system clipboard when the window is up, else one kept here.
    std::string clipboardText() const;
    void SetClipboardText(const std::string& text);

    void Process(DrawSystem& system, const InputState& input);

  private:
    Selectable* HandlerOf(const UIPlacement* hit) const;
    ScrollRect* ScrollOf(const UIPlacement* hit) const;

    DrawSystem* system_ = nullptr;
    bool pointerOverUI_ = false;
    Ref<Selectable> pressed_;
    Ref<Selectable> hovered_;
    Ref<ScrollRect> dragging_;
    Ref<InputField> focused_;
    Ref<Dropdown> open_;
    Vector2 pressPosition_;
    Vector2 lastPointer_;
    bool dragged_ = false;
    float dragScale_ = 1;
    std::string clipboard_;
};

}  // namespace Toffola::Platform

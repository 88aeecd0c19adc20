#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

namespace Toffola::Platform {

class Graphic;

// Base of the UI controls the pointer acts on (buttons, toggles, text inputs, drop-downs). It
// tints its target graphic (its own graphic unless set) by state.
class Selectable : public Behaviour {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color highlightedColor{0.95f, 0.95f, 0.95f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.8f};

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

    // Pointer events from the event system (screen points, bottom-left origin).
    virtual void OnPointerDown(Vector2 screen);
    virtual void OnPointerUp(Vector2 screen);
    virtual void OnPointerEnter();
    virtual void OnPointerExit();
    // Press and release on this control.
    virtual void OnPointerClick() {}

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    Graphic* Target() const;
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace Toffola::Platform

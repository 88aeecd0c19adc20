/*
 * Keeps pressed and hovered flags from pointer events and turns them into a tint on the target at
 * each update. The tint is separate from the graphic's own colour, which stays as set.
 */
#include "platform/ui/Selectable.h"

#include "platform/draw/DrawSystem.h"
#include "platform/ui/Graphic.h"

namespace Toffola::Platform {

void Selectable::OnEnable() {
    DrawSystem::Enter<Selectable>(this, &UINode::selectable);
}

void Selectable::OnDisable() {
    pressed_ = hovered_ = false;
    // Must come before Leave, because Target may look the graphic up through the draw system's
    // node.
    if (Graphic* target = Target()) target->tint = Color::white();
    DrawSystem::Leave(this);
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    DrawSystem* system = DrawSystem::Instance;
    const UINode* node = system != nullptr ? system->FindNode(gameObject()) : nullptr;
    return node != nullptr ? node->graphic : nullptr;
}

void Selectable::OnPointerDown(Vector2) {
    pressed_ = true;
}
void Selectable::OnPointerUp(Vector2) {
    pressed_ = false;
}
void Selectable::OnPointerEnter() {
    hovered_ = true;
}
void Selectable::OnPointerExit() {
    hovered_ = false;
}

void Selectable::Update() {
    Graphic* target = Target();
    if (target == nullptr) return;
    // The first match wins: disabled hides pressed, and pressed hides hovered.
    if (!interactable)
        target->tint = disabledColor;
    else if (pressed_)
        target->tint = pressedColor;
    else if (hovered_)
        target->tint = highlightedColor;
    else
        target->tint = normalColor;
}

}  // namespace Toffola::Platform

/*
 * Translates one frame of input into calls on UI controls. Process() finds the topmost graphic
 * under the pointer, climbs from it to a control and a scroll area, then handles hover, press,
 * drag, release and finally keys for the focused field. The press records the control, scroll
 * area, position and scale that later frames use until release. Raycast() reads the placements of
 * the draw system last given to Process(), and finds nothing before the first call.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/IInputDevice.h"
#include "platform/core/InputState.h"
#include "platform/draw/DrawSystem.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

namespace Toffola::Platform {
namespace {

IInputDevice* Device() {
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->inputDevice() : nullptr;
}

// A press that moves further than this (pixels) is a drag, not a click.
constexpr float kDragThreshold = 12;
}  // namespace

EventSystem* EventSystem::current() {
    DrawSystem* system = DrawSystem::Instance;
    return system != nullptr ? &system->events() : nullptr;
}

bool EventSystem::IsPointerOverUI() {
    EventSystem* events = current();
    return events != nullptr && events->pointerOverUI();
}

void EventSystem::SetFocus(InputField* field) {
    InputField* old = focused_.Get();
    if (old == field) return;
    // Stored before either field is told, so focused() already gives the new field inside those
    // calls; the old field is told first.
    focused_ = field;
    if (old != nullptr) old->SetFocused(false);
    if (field != nullptr) field->SetFocused(true);
}

void EventSystem::SetOpenDropdown(Dropdown* dropdown) {
    open_ = dropdown;
}

const UIPlacement* EventSystem::Raycast(Vector2 screen) const {
    if (system_ == nullptr) return nullptr;
    const auto& placements = system_->placements();
    // Walked backwards so that the graphic placed last, on top of the others, is hit first.
    for (auto it = placements.rbegin(); it != placements.rend(); ++it) {
        if (!it->blocksRaycasts || !it->graphic->raycastTarget) continue;
        // Parts of a graphic cut off by its clip let the pointer through to what lies beneath.
        if (it->clipped && !it->clip.Contains(screen)) continue;
        if (it->screen.Contains(screen)) return &*it;
    }
    return nullptr;
}

Selectable* EventSystem::HandlerOf(const UIPlacement* hit) const {
    if (hit == nullptr || !hit->interactable) return nullptr;
    // Climbs from the graphic to the nearest enabled control, so a hit on a button's label reaches
    // the button. The canvas object is checked too, but nothing above it.
    for (GameObject* g = hit->graphic->gameObject(); g != nullptr; g = g->parent()) {
        const UINode* node = system_->FindNode(g);
        if (node == nullptr) continue;
        if (node->selectable != nullptr && node->selectable->isActiveAndEnabled())
            return node->selectable;
        if (node->canvas != nullptr) break;
    }
    return nullptr;
}

ScrollRect* EventSystem::ScrollOf(const UIPlacement* hit) const {
    // Looked up apart from HandlerOf(), so a press on a button inside a list yields both the
    // button and its scroll area.
    if (hit == nullptr || !hit->interactable) return nullptr;
    for (GameObject* g = hit->graphic->gameObject(); g != nullptr; g = g->parent()) {
        const UINode* node = system_->FindNode(g);
        if (node == nullptr) continue;
        if (node->scroll != nullptr && node->scroll->isActiveAndEnabled()) return node->scroll;
        if (node->canvas != nullptr) break;
    }
    return nullptr;
}

std::string EventSystem::clipboardText() const {
    std::string text;
    if (IInputDevice* device = Device()) {
        if (device->ReadClipboard(text)) return text;
    }
    return clipboard_;
}

void EventSystem::SetClipboardText(const std::string& text) {
    // The local copy is kept even with a device, since clipboardText() falls back to it when the
    // device cannot be read.
    clipboard_ = text;
    if (IInputDevice* device = Device()) device->WriteClipboard(text);
}

void EventSystem::Process(DrawSystem& system, const InputState& input) {
    system_ = &system;
    Vector2 p = input.pointerPosition();
    const UIPlacement* hit = Raycast(p);
    // Depends on the graphic, not on a control, so a plain panel also counts as being over the UI.
    pointerOverUI_ = hit != nullptr;
    Selectable* over = HandlerOf(hit);
    if (over != hovered_.Get()) {
        // The old control hears of the exit before the new one hears of the enter.
        if (Selectable* old = hovered_.Get()) old->OnPointerExit();
        hovered_ = over;
        if (over != nullptr) over->OnPointerEnter();
    }
    if (input.buttonDown(0)) {
        pressPosition_ = lastPointer_ = p;
        dragged_ = false;
        pressed_ = over;
        dragging_ = ScrollOf(hit);
        dragScale_ = hit != nullptr ? hit->scale : 1.0f;
        if (Dropdown* open = open_.Get()) {
            GameObject* list = open->list();
            // The drop-down's own control counts as inside: closing the list on press would make
            // the click on release open it again.
            bool inside = over == open;
            for (GameObject* g = over != nullptr ? over->gameObject() : nullptr;
                 g != nullptr && !inside; g = g->parent())
                inside = g == list;
            if (!inside) open->Hide();
        }
        // Pressing anywhere but a text input ends typing; the check runs on presses only.
        SetFocus(dynamic_cast<InputField*>(over));
        if (over != nullptr) over->OnPointerDown(p);
    }
    // The release frame is included so that the pointer's last movement still counts.
    if (input.button(0) || input.buttonUp(0)) {
        // Measured from the press point, and it stays set until the next press: a move of (9, 8)
        // is about 12.04 pixels and counts as a drag.
        if ((p - pressPosition_).magnitude() > kDragThreshold) dragged_ = true;
        if (ScrollRect* scroll = dragging_.Get(); scroll != nullptr && dragged_)
            scroll->Scroll((p - lastPointer_) / dragScale_);
        // Updated below the threshold too, so scrolling starts without a jump by the distance
        // already covered.
        lastPointer_ = p;
    }
    if (input.buttonUp(0)) {
        if (Selectable* was = pressed_.Get()) {
            was->OnPointerUp(p);
            // A drag cancels the click only when a scroll area was pressed; elsewhere a press that
            // wanders but ends on the same control still clicks.
            if (was == over && !(dragged_ && dragging_) && was->IsInteractable())
                was->OnPointerClick();
        }
        pressed_ = nullptr;
        dragging_ = nullptr;
    }
    // Read after the press handling, so a field focused in this frame already receives this
    // frame's keys.
    InputField* field = focused_.Get();
    if (field == nullptr) return;
    if (!field->IsInteractable()) {
        SetFocus(nullptr);
        return;
    }
    bool control = input.key(KeyCode::LeftControl) || input.key(KeyCode::RightControl);
    if (!input.text().empty()) field->Type(input.text());
    if (control && input.keyDown(KeyCode::V)) {
        std::string paste = clipboardText();
        // Only the first line is pasted: "ab\ncd" types "ab". With no line break the search gives
        // npos and the whole text is taken.
        field->Type(paste.substr(0, paste.find_first_of("\r\n")));
    }
    if (input.keyDown(KeyCode::Backspace)) field->Backspace();
    // Comes last, so text arriving in the same frame as Return still reaches the field.
    if (input.keyDown(KeyCode::Return)) SetFocus(nullptr);
}

}  // namespace Toffola::Platform

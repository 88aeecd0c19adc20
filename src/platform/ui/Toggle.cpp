/*
 * Holds an on/off state and mirrors it onto the check mark; SetIsOn stores and shows the new value
 * before calling listeners, and skips both when nothing changes.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

namespace Toffola::Platform {

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    Show();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Call(isOn_);
}

void Toggle::OnPointerClick() {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void Toggle::Show() const {
    if (Graphic* mark = graphic.Get()) mark->SetEnabled(isOn_);
}

}  // namespace Toffola::Platform

#pragma once

#include "platform/core/CallbackList.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace Toffola::Platform {

class Graphic;

// A check box: a click flips `isOn`; `graphic` (the check mark) shows while it is on.
class Toggle : public Selectable {
  public:
    Ref<Graphic> graphic;
    CallbackList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick() override;
    void OnEnable() override;

  private:
    void Show() const;
    bool isOn_ = false;
};

}  // namespace Toffola::Platform

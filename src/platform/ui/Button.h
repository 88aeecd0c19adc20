#pragma once

#include "platform/core/CallbackList.h"
#include "platform/ui/Selectable.h"

namespace Toffola::Platform {

// A push button: a click raises `onClick`.
class Button : public Selectable {
  public:
    CallbackList<> onClick;
    // A click as the pointer makes it (nothing when not interactable).
    void OnPointerClick() override;
};

}  // namespace Toffola::Platform

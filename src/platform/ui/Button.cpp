/*
 * Passes a pointer click on to `onClick` while the button is interactable.
 */
#include "platform/ui/Button.h"

namespace Toffola::Platform {

void Button::OnPointerClick() {
    if (IsInteractable()) onClick.Call();
}

}  // namespace Toffola::Platform

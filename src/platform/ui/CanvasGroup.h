#pragma once

#include "platform/core/Behaviour.h"

namespace Toffola::Platform {

// Fades a UI subtree (`alpha` multiplies its graphics) and can make it ignore the pointer.
class CanvasGroup : public Behaviour {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Toffola::Platform

#pragma once

#include "platform/core/Behaviour.h"

namespace Toffola::Platform {

// Lets the pointer reach a canvas's controls. A canvas without one takes the pointer too; one
// whose raycaster is disabled lets every press through to what lies below (the board).
class GraphicRaycaster : public Behaviour {
  public:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Toffola::Platform

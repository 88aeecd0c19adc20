#pragma once

#include "platform/core/Behaviour.h"

namespace Toffola::Scripts::Level {

// Holds back all falling while its object lives: it enters the level controller's stop-fall
// list when it becomes live, leaves it when destroyed, and destroys its object when disabled.
class GameBlocker : public Platform::Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace Toffola::Scripts::Level

#pragma once

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Text.h"

namespace Toffola::Scripts::Level {

// The level screen's limit label ("Limit"): shows the moves or seconds left and, once a second,
// spends a second of a time level through the level controller.
class LimitCounter : public Platform::Behaviour {
  public:
    Platform::Ref<Platform::Text> label;

    void Start() override;
    void Update() override;

  private:
    void Tick();
};

}  // namespace Toffola::Scripts::Level

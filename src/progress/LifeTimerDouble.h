#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "progress/LIFESAddCounter.h"

namespace Toffola::Scripts::Core {

// "+1", the localized "life after" and the life timer's text, every frame.
class LifeTimerDouble : public Platform::Behaviour {
  public:
    Platform::Ref<Platform::Text> text;
    Platform::Ref<LIFESAddCounter> timer;
    void Update() override;
};

}  // namespace Toffola::Scripts::Core

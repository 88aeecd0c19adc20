#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Toffola::Scripts::Level {

// The caption beside the limit label: "moves" or "time", set from the localisation table each
// time a level is loaded, its own text being the fallback.
class MovesLabel : public Platform::Behaviour {
  public:
    static constexpr int kMovesText = 41;
    static constexpr int kTimeText = 77;

    // The caption written to; its own Text unless set.
    Platform::Ref<Platform::Text> label;

    void Awake() override;
    void OnDestroy() override;
    void SetCaption();

  private:
    int subscription_ = -1;
};

}  // namespace Toffola::Scripts::Level

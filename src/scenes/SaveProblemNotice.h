#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Toffola::Scenes {

// Tells the player, once for each run of failed writes of the device's store (a full disk,
// say), that their progress on this device could not be saved and why; the notice hides after
// ShowSeconds. The store keeps the changes and writes them at its next save.
class SaveProblemNotice : public Platform::Behaviour {
  public:
    Platform::Ref<Platform::GameObject> Panel;
    Platform::Ref<Platform::Text> Message;
    float ShowSeconds = 8;

    void Update() override;

  private:
    unsigned shownRun_ = 0;
    float hideAt_ = 0;
};

}  // namespace Toffola::Scenes

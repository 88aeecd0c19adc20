#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Toffola::Scripts::GUI {

// The staff message indicator: shows the record's Message every frame (the wallet shows the
// object while CheckMessage is 1; its button marks the message read).
class GotMessage : public Platform::Behaviour {
  public:
    Platform::Ref<Platform::Text> text;
    void Update() override;
};

}  // namespace Toffola::Scripts::GUI

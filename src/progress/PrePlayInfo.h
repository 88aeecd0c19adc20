#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Toffola::Scripts::GUI {

// The level popup's header: the level opened from the map (InitScript.openLevel) and the stars
// earned on it so far.
class PrePlayInfo : public Platform::Behaviour {
  public:
    Platform::Ref<Platform::Text> title;
    Platform::Ref<Platform::Text> target;
    std::vector<Platform::Ref<Platform::GameObject>> stars;

    void OnEnable() override;
};

}  // namespace Toffola::Scripts::GUI

#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Toffola::Scripts::TargetScripts {

class TargetGUI;

// The level screen's row of target icons, found by its object name. Filled whenever a level is
// loaded: one icon per sub-target with its sprite and colour, and the kind's description. A
// score target shows no icons.
class TargetGUIGroup : public Platform::Behaviour {
  public:
    static constexpr const char* kObjectName = "TargetGUIGroup";

    Platform::Ref<Platform::Text> description;
    std::vector<Platform::Ref<TargetGUI>> icons;

    // The group of the scene, or none.
    static TargetGUIGroup* Find();

    void Fill();

    void OnEnable() override;
    void OnDisable() override;

  private:
    int subscription_ = -1;
};

}  // namespace Toffola::Scripts::TargetScripts

#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Toffola::Scripts::TargetScripts {

class TargetGUI;

// The target icons of the pre-play and result menus: the same icons as on the level screen,
// made afresh whenever the menu opens.
class MenuTargetIcon : public Platform::Behaviour {
  public:
    std::vector<Platform::Ref<TargetGUI>> icons;

    void OnEnable() override;
};

}  // namespace Toffola::Scripts::TargetScripts

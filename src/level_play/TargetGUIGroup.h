#pragma once

#include <functional>
#include <string>
#include <vector>

#include "level_play/TargetGUI.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Toffola::Scripts::TargetScripts {

// The level screen's row of target icons, found by its object name. Filled whenever a level is
// loaded: one icon per sub-target with its sprite and colour, in a row, and the kind's
// description. A score target shows no icons.
class TargetGUIGroup : public Platform::Behaviour {
  public:
    static constexpr const char* kObjectName = "TargetGUIGroup";

    Platform::Ref<Platform::Text> description;
    std::vector<Platform::Ref<TargetGUI>> icons;
    // The scene's pictures of an icon (its picture by the sub-target, the marks); none: the
    // plain defaults.
    std::function<TargetGUI::Look(const Level::SubTargetContainer&)> look;
    // Shown instead of icons in a level with a score target.
    Platform::Ref<Platform::GameObject> noIcons;
    // Icons stand in a row this far apart (canvas units), centred in the group.
    float spacing = 96.0f;

    // The group of the scene, or none.
    static TargetGUIGroup* Find();

    void Fill();

    void OnEnable() override;
    void OnDisable() override;

  private:
    int subscription_ = -1;
};

}  // namespace Toffola::Scripts::TargetScripts

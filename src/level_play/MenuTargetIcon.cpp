/*
 * Rebuilds the menu's icons at each enable, one for each sub-target present in the play level.
 */
#include "level_play/MenuTargetIcon.h"

#include "board/LevelData.h"
#include "level_play/TargetBase.h"
#include "level_play/TargetFields.h"
#include "level_play/TargetGUI.h"
#include "platform/core/GameObject.h"

namespace Toffola::Scripts::TargetScripts {

void MenuTargetIcon::OnEnable() {
    for (const auto& icon : icons)
        if (icon) Platform::Object::Destroy(icon->gameObject());
    // Emptied before the level is looked up, so without a level no references to destroyed icons
    // stay behind.
    icons.clear();
    const auto* level = TargetFields::PlayLevel();
    if (!level) return;
    for (const auto& sub : level->subTargetsContainers)
        if (sub)
            icons.emplace_back(
                TargetGUI::Create(gameObject(), *sub, TargetBase::CollectColor(*sub)));
}

}  // namespace Toffola::Scripts::TargetScripts

/*
 * Rebuilds the row of target icons when a level is loaded. Fill discards the old icons, sets the
 * description, then either shows the score picture or creates one icon per sub-target and centres
 * the row. TargetGUI searches the resulting `icons` list for positions.
 */
#include "level_play/TargetGUIGroup.h"

#include "board/LevelData.h"
#include "level_play/LevelManager.h"
#include "level_play/TargetBase.h"
#include "level_play/TargetFields.h"
#include "level_play/TargetGUI.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Toffola::Scripts::TargetScripts {

TargetGUIGroup* TargetGUIGroup::Find() {
    auto* go = Platform::GameObject::Find(kObjectName);
    return go ? go->GetComponent<TargetGUIGroup>() : nullptr;
}

void TargetGUIGroup::OnEnable() {
    subscription_ = Level::LevelManager::OnLevelLoaded.Subscribe([this] { Fill(); });
}

void TargetGUIGroup::OnDisable() {
    Level::LevelManager::OnLevelLoaded.Unsubscribe(subscription_);
    subscription_ = -1;
}

void TargetGUIGroup::Fill() {
    // Old icons go before the early returns below, so a missing level or a score target leaves
    // none from the previous level.
    for (const auto& icon : icons)
        if (icon) Platform::Object::Destroy(icon->gameObject());
    icons.clear();
    const auto* level = TargetFields::PlayLevel();
    if (!level) return;
    const bool scoreTarget = level->target && level->target->name == "Stars";
    if (description) {
        const auto* target = level->GetTargetObject();
        std::string text = target ? target->description : std::string{};
        // The target object's description comes first; the level's target record supplies the text
        // only when that is empty.
        if (text.empty() && level->target) text = level->target->GetDescription();
        description->text = text;
    }
    // Set in both directions, since the same group is refilled for later levels.
    if (noIcons) noIcons->SetActive(scoreTarget);
    if (scoreTarget) return;
    for (const auto& sub : level->subTargetsContainers) {
        if (!sub) continue;
        auto* icon = TargetGUI::Create(gameObject(), *sub, TargetBase::CollectColor(*sub),
                                       look ? look(*sub) : TargetGUI::Look{});
        icons.emplace_back(icon);
    }
    // Uses the icons created, so skipped null entries leave no gap. Three icons at spacing 96
    // stand at -96, 0 and 96; two stand at -48 and 48.
    const float first = -spacing * (static_cast<float>(icons.size()) - 1.0f) / 2.0f;
    for (std::size_t i = 0; i < icons.size(); ++i)
        if (auto* rect = icons[i]->GetComponent<Platform::RectTransform>())
            rect->SetAnchoredPosition({first + spacing * static_cast<float>(i), 0.0f});
}

}  // namespace Toffola::Scripts::TargetScripts

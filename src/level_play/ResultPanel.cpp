/*
 * Finds an end-of-level popup by name, activates it and fills it on activation. Open relies on
 * OnEnable for the content: that reads the stars earned from the level manager, starts their
 * pop-in, then lays out whichever buttons are active.
 */
#include "level_play/ResultPanel.h"

#include "level_play/LevelExit.h"
#include "level_play/LevelManager.h"
#include "platform/animation/Tweens.h"
#include "platform/core/Transform.h"

namespace Toffola::Scripts::Level {

ResultPanel* ResultPanel::Find(const std::string& name) {
    Platform::GameObject* canvas = Platform::GameObject::Find(kCanvas);
    Platform::Transform* popup = canvas ? canvas->transform()->Find(name) : nullptr;
    return popup ? popup->GetComponent<ResultPanel>() : nullptr;
}

void ResultPanel::Open(const std::string& name) {
    if (ResultPanel* panel = Find(name)) panel->gameObject()->SetActive(true);
}

void ResultPanel::OnEnable() {
    const LevelManager* c = LevelManager::THIS;
    const int earned = c ? c->stars : 0;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        Platform::GameObject* star = stars[i].Get();
        if (!star) continue;
        const bool lit = static_cast<int>(i) < earned;
        star->SetActive(lit);
        if (!lit) continue;
        // Each earned star pops in after the one before it.
        auto* t = star->transform();
        // Starting flat keeps a star unseen until its delayed tween begins. The delays are 0.3,
        // 0.6 and 0.9 s and a tween lasts 0.35 s, so neighbours overlap slightly.
        t->SetLocalScale({0.0f, 0.0f, 1.0f});
        Platform::Tweens::Scale(t, 1.0f, 0.35f)
            .SetDelay(kStarSpacing * static_cast<float>(i + 1))
            .SetEase(Platform::Ease::OutBack);
    }
    // Settled before the row is gathered below, because the row takes only active buttons.
    if (next) next->SetActive(LevelExit::HasNextLevel());
    std::vector<Platform::RectTransform*> shown;
    for (const auto& button : buttons)
        if (button && button->gameObject()->activeSelf()) shown.push_back(button.Get());
    // Three buttons at spacing 180 start at -180 and two at -90, so the row stays centred on zero.
    float x = -spacing * (static_cast<float>(shown.size()) - 1.0f) / 2.0f;
    for (Platform::RectTransform* button : shown) {
        button->SetAnchoredPosition({x, button->anchoredPosition().y});
        x += spacing;
    }
}

}  // namespace Toffola::Scripts::Level

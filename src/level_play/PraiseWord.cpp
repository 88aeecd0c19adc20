/*
 * Listens for the controller's combo event while enabled and shows a banner with a word chosen
 * from turnCombo.
 */
#include "level_play/PraiseWord.h"

#include "level_play/LevelManager.h"

namespace Toffola::Scripts::Level {

// Thresholds are tested from the highest down, so 6 gives "Tasty!" and 7 gives "Delicious!".
std::string PraiseWord::WordFor(int combo) {
    if (combo >= 10) return "Divine!";
    if (combo >= 7) return "Delicious!";
    if (combo >= 5) return "Tasty!";
    return "Sweet!";
}

void PraiseWord::OnEnable() {
    subscription_ = LevelManager::OnCombo.Subscribe([this] { Show(); });
}

void PraiseWord::OnDisable() {
    LevelManager::OnCombo.Unsubscribe(subscription_);
    subscription_ = -1;
}

void PraiseWord::Show() {
    const LevelManager* c = LevelManager::THIS;
    // Without a controller the combo counts as 0, which gives the lowest word.
    if (label) label->text = WordFor(c ? c->turnCombo : 0);
    if (Platform::GameObject* go = banner.Get()) {
        // Shown again from the start when a praise is still up.
        go->SetActive(false);
        go->SetActive(true);
    }
}

}  // namespace Toffola::Scripts::Level

/*
 * Keeps this object listed in the controller's stop-fall list from enabling until destruction.
 */
#include "level_play/GameBlocker.h"

#include <algorithm>

#include "level_play/LevelManager.h"

namespace Toffola::Scripts::Level {

void GameBlocker::OnEnable() {
    auto* controller = LevelManager::THIS;
    if (!controller) return;
    auto& list = controller->_stopFall;
    // Enabling again adds no second entry.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
}

void GameBlocker::OnDisable() {
    // Destroying the object leads to OnDestroy, which takes the entry out of the list.
    Platform::Object::Destroy(gameObject());
}

void GameBlocker::OnDestroy() {
    if (auto* controller = LevelManager::THIS)
        std::erase_if(controller->_stopFall, [this](const auto& ref) { return ref.Get() == this; });
}

}  // namespace Toffola::Scripts::Level

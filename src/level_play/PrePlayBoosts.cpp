/*
 * Stores the ticked boosts on a named object that is kept across scene loads. Each access finds it
 * by that name, so no pointer has to be carried from one scene to the next.
 */
#include "level_play/PrePlayBoosts.h"

#include "level_play/LevelManager.h"
#include "platform/core/GameObject.h"

namespace Toffola::Scripts::Level {

PrePlayBoosts* PrePlayBoosts::Find() {
    Platform::GameObject* holder = Platform::GameObject::Find(kObjectName);
    return holder ? holder->GetComponent<PrePlayBoosts>() : nullptr;
}

PrePlayBoosts& PrePlayBoosts::Pending() {
    if (PrePlayBoosts* pending = Find()) return *pending;
    auto* holder = Platform::GameObject::Create(kObjectName);
    DontDestroyOnLoad(holder);
    return *holder->AddComponent<PrePlayBoosts>();
}

void PrePlayBoosts::HandTo(LevelManager& controller) {
    PrePlayBoosts* pending = Find();
    if (!pending) return;
    // The counters are overwritten, not added to, so a waiting 0 also replaces the controller's
    // value.
    controller.BoostColorfullBomb = pending->BoostColorfullBomb;
    controller.BoostPackage = pending->BoostPackage;
    controller.BoostStriped = pending->BoostStriped;
    controller.BoostMarmalade = pending->BoostMarmalade;
    Clear();
}

void PrePlayBoosts::Clear() {
    // Renamed at once: a destroyed object is gone only at the end of the frame.
    if (PrePlayBoosts* pending = Find()) {
        // Find goes by name, so a Pending call later in the same frame makes a new holder instead
        // of returning this one.
        pending->gameObject()->name.clear();
        Destroy(pending->gameObject());
    }
}

}  // namespace Toffola::Scripts::Level

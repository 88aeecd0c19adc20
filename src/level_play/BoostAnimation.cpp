/*
 * Carries out a bomb boost in step with its animation. Events arrive by name in OnAnimationEvent:
 * ShowEffect puts particles at the object's position, and OnFinished passes the square to Explode
 * and then removes the effect object. Explode gathers its targets first, destroys them second and
 * starts the search for matches last.
 */
#include "level_play/BoostAnimation.h"

#include <vector>

#include "board/Item.h"
#include "board/Square.h"
#include "level_play/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/draw/ParticleSystem.h"

namespace Toffola::Scripts::Level {

using Items::Item;
using Items::ItemsTypes;

namespace {

// The copy is set to be destroyed after `life` seconds, so callers need not remove it. Null when
// the template gives no object.
Platform::GameObject* EffectAt(const char* path, const Platform::Vector3& at, float life) {
    Platform::GameObject* go = Platform::Templates::Instantiate(path);
    if (!go) return nullptr;
    go->transform()->SetPosition(at);
    Platform::Object::Destroy(go, life);
    return go;
}

}  // namespace

void BoostAnimation::OnAnimationEvent(const std::string& eventName) {
    if (eventName == "ShowEffect")
        ShowEffect();
    else if (eventName == "OnFinished")
        OnFinished(boostType);
}

void BoostAnimation::ShowEffect() {
    const auto at = transform()->position();
    Platform::GameObject* firework = EffectAt("Prefabs/Effects/Firework", at, kFireworkLife);
    // The object's name, not boostType, selects the area look; find accepts the words anywhere in
    // the name.
    if (gameObject()->name.find("area_explosion") == std::string::npos) return;
    if (firework)
        for (auto* particles : firework->GetComponentsInChildren<Platform::ParticleSystem>(true))
            particles->startColor = Platform::Color::white();
    EffectAt("Prefabs/Effects/CircleExpl", at, kCircleLife);
}

void BoostAnimation::OnFinished(BoostType type) {
    Explode(type, square.Get());
    Platform::Object::Destroy(gameObject());
}

// With a null square the sound still plays and matches are still looked for; only the target list
// stays empty.
void BoostAnimation::Explode(BoostType type, Blocks::Square* square) {
    LevelManager* controller = LevelManager::THIS;
    if (!controller) return;
    controller->PlaySound("explosion");  // a package going off
    // Held weakly: destroying one item may take others with it.
    std::vector<Platform::Ref<Item>> targets;
    if (square && type == BoostType::Bomb) {
        // The item may be null here: the loop below tests each entry before use.
        targets.emplace_back(square->Item());
    } else if (square && type == BoostType::ExplodeArea) {
        for (Item* item : controller->GetItemsAround9(square))
            if (item->currentType != ItemsTypes::MULTICOLOR && item->Explodable())
                targets.emplace_back(item);
    }
    for (const auto& item : targets)
        if (item && !item->destroying) item->DestroyItem(true, true);
    // The routine lives on the controller: the effect object is removed now.
    controller->StartCoroutine(controller->FindMatchDelay());
}

}  // namespace Toffola::Scripts::Level

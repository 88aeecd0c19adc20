/*
 * Supplies the functions that build the bonus items and their effects. Register hands the item
 * kinds to ItemTemplates and the effects to Platform::Templates, the latter keyed by path. The
 * item builders receive an existing object, add components and children to it and return the
 * component that acts as its Item. The effect builders create their own object under the given
 * parent.
 */
#include "matching/BonusTemplates.h"

#include <string>

#include "board/ItemTemplates.h"
#include "matching/BombFailedAnimation.h"
#include "matching/ExplAround.h"
#include "matching/ItemDestroyAnimation.h"
#include "matching/ItemMarmalade.h"
#include "matching/ItemMulticolor.h"
#include "matching/ItemPackage.h"
#include "matching/ItemStriped.h"
#include "matching/ItemTimeBomb.h"
#include "matching/Lightning.h"
#include "matching/MarmaladeFly.h"
#include "matching/PlusFiveBonus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/draw/LineRenderer.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/draw/TextMesh.h"

namespace Toffola::Scripts::Items {

namespace {

using Platform::GameObject;

// A short-lived effect object that deletes itself after `seconds`.
class TimedEffect : public Platform::Behaviour {
  public:
    float seconds = 1.0f;
    // Reads seconds when the effect starts, so the builder has to set it before Start runs.
    void Start() override { Platform::Object::Destroy(gameObject(), seconds); }
};

// The path and the duration are captured by value, because the registered function can run long
// after this call's arguments are gone.
void RegisterEffect(const std::string& path, float seconds) {
    Platform::Templates::Register(path, [path, seconds](GameObject* parent) {
        auto* go = GameObject::Create(Platform::Templates::NameOf(path), parent);
        if (go) go->AddComponent<TimedEffect>()->seconds = seconds;
        return go;
    });
}

Item* MakePackage(GameObject& go) {
    auto* package = go.AddComponent<ItemPackage>();
    go.AddComponent<ItemDestroyAnimation>();
    return package;
}

Item* MakeMarmalade(GameObject& go) {
    // For i = 0, 1 and 2 the x offsets are -0.5, 0 and 0.5. The i - 1 centres a row of three, so
    // changing kFlies needs a new offset too.
    for (int i = 0; i < BonusTemplates::kFlies; ++i) {
        auto* child = GameObject::Create("Marmalade" + std::to_string(i), &go);
        // The flies rest around the jar until they are launched.
        const float x = static_cast<float>(i - 1) * 0.5f;
        child->transform()->SetLocalPosition({x, 0.3f, 0.0f});
        auto* picture = child->AddComponent<Platform::SpriteRenderer>();
        picture->SetSortingLayerName("Default");
        child->AddComponent<MarmaladeFly>();
    }
    // The item comes after its flies, so it finds them when it wakes.
    return go.AddComponent<ItemMarmalade>();
}

// The label and the wave are handed over after the components are added, so neither component can
// count on its pointer while it is being added.
Item* MakeTimeBomb(GameObject& go) {
    auto* labelObject = GameObject::Create("Timer", &go);
    auto* label = labelObject->AddComponent<Platform::TextMesh>();
    auto* wave = GameObject::Create("Wave", &go);
    // The wave starts inactive and stays so until something activates it; the animation gets the
    // pointer for that.
    wave->SetActive(false);
    auto* bomb = go.AddComponent<itemTimeBomb>();
    bomb->timerLabel = label;
    go.AddComponent<BombFailedAnimation>()->wave = wave;
    return bomb;
}

}  // namespace

void BonusTemplates::Register() {
    // Both striped kinds get the same component, and nothing here tells it which way it runs.
    ItemTemplates::SetKind(ItemsTypes::VERTICAL_STRIPED,
                           [](GameObject& go) { return go.AddComponent<ItemStriped>(); });
    ItemTemplates::SetKind(ItemsTypes::HORIZONTAL_STRIPED,
                           [](GameObject& go) { return go.AddComponent<ItemStriped>(); });
    ItemTemplates::SetKind(ItemsTypes::PACKAGE, &MakePackage);
    ItemTemplates::SetKind(ItemsTypes::MULTICOLOR,
                           [](GameObject& go) { return go.AddComponent<ItemMulticolor>(); });
    ItemTemplates::SetKind(ItemsTypes::MARMALADE, &MakeMarmalade);
    ItemTemplates::SetKind(ItemsTypes::TimeBomb, &MakeTimeBomb);

    // The path is the lookup key, so callers must spell it exactly like this. A failed Create is
    // passed on as null instead of being given components.
    Platform::Templates::Register("Prefabs/Effects/_ExplosionAround", [](GameObject* parent) {
        auto* go = GameObject::Create("_ExplosionAround", parent);
        if (go) go->AddComponent<ExplAround>();
        return go;
    });
    Platform::Templates::Register("Prefabs/Effects/Lightning", [](GameObject* parent) {
        auto* go = GameObject::Create("Lightning", parent);
        if (!go) return go;
        // The line renderer goes on first, so it is already on the object when Lightning is added.
        go->AddComponent<Platform::LineRenderer>();
        go->AddComponent<Lightning>();
        return go;
    });
    RegisterEffect("Prefabs/Effects/MarmaladeExplosion", 1.0f);
    RegisterEffect("Prefabs/Effects/BombExplosion", 1.0f);
    Platform::Templates::Register("PlusTime", [](GameObject* parent) {
        auto* go = GameObject::Create("PlusTime", parent);
        if (go) go->AddComponent<PlusFiveBonus>();
        return go;
    });
}

}  // namespace Toffola::Scripts::Items

/*
 * Registers the factories that build the bomb boosts' effect objects and particles. A factory runs
 * when its template is instantiated, after Register has returned, so it captures its path, kind
 * and colour by value. The event names put in the clip must equal the strings
 * BoostAnimation::OnAnimationEvent compares, which ignores others, so a misspelt OnFinished would
 * never fire the boost.
 */
#include "level_play/BoostTemplates.h"

#include <memory>
#include <string>

#include "level_play/BoostAnimation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/draw/ParticleSystem.h"
#include "platform/draw/SpriteRenderer.h"

namespace Toffola::Scripts::Level {

using Platform::AnimationClip;
using Platform::GameObject;

namespace {

// One clip for both effects: the bomb swells, shows its particles, then goes off.
std::shared_ptr<const Platform::AnimatorController> ExplosionController() {
    // Built at first use and then shared by both effects; the pointer is to a const controller, so
    // one effect cannot alter it for the other.
    static const auto controller = [] {
        // The clip lasts 0.4 + 0.1 = 0.5 s, which puts the OnFinished event inside it rather than
        // on its very end.
        auto clip = std::make_shared<AnimationClip>("Explode", BoostTemplates::kFinishedAt + 0.1f);
        clip->AddCurve(AnimationClip::Property::Scale,
                       {{0.0f, 0.6f}, {BoostTemplates::kFinishedAt, 1.3f}});
        clip->AddEvent(BoostTemplates::kShowEffectAt, "ShowEffect");
        clip->AddEvent(BoostTemplates::kFinishedAt, "OnFinished");
        auto made = std::make_shared<Platform::AnimatorController>();
        made->AddState("Explode", clip);
        return made;
    }();
    return controller;
}

void RegisterEffect(const std::string& path, BoostType type) {
    Platform::Templates::Register(path, [type, path](GameObject* parent) {
        auto* go = GameObject::Create(Platform::Templates::NameOf(path), parent);
        if (!go) return go;
        go->AddComponent<Platform::SpriteRenderer>()->sortingOrder = BoostTemplates::kSortingOrder;
        // The square is not set here. Whoever instantiates the effect must set it before
        // OnFinished at 0.4 s, or Explode receives null and destroys nothing.
        go->AddComponent<BoostAnimation>()->boostType = type;
        go->AddComponent<Platform::Animator>()->controller = ExplosionController();
        return go;
    });
}

void RegisterParticles(const std::string& path, Platform::Color start) {
    // Tested once, at this call, so it respects only a template registered earlier.
    if (Platform::Templates::Has(path)) return;
    Platform::Templates::Register(path, [path, start](GameObject* parent) {
        auto* go = GameObject::Create(Platform::Templates::NameOf(path), parent);
        if (go) go->AddComponent<Platform::ParticleSystem>()->startColor = start;
        return go;
    });
}

}  // namespace

void BoostTemplates::Register() {
    RegisterEffect("Boosts/area_explosion", BoostType::ExplodeArea);
    RegisterEffect("Boosts/simple_explosion", BoostType::Bomb);
    // The area bomb turns the firework white; the plain bomb keeps this gold.
    RegisterParticles("Prefabs/Effects/Firework", Platform::Color::FromBytes(255, 200, 70));
    RegisterParticles("Prefabs/Effects/CircleExpl", Platform::Color::white());
}

}  // namespace Toffola::Scripts::Level

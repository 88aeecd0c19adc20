/*
 * Moves a trail in a straight line from its start to the target over kDuration, re-reading the
 * target's position in each Update so that a moving target is still met.
 */
#include "level_play/WinTrail.h"

#include <algorithm>
#include <utility>

#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Toffola::Scripts::Level {

WinTrail* WinTrail::Launch(const std::string& templatePath, Platform::Vector3 from,
                           Platform::GameObject* target, std::function<void()> arrived) {
    auto* go = Platform::Templates::Instantiate(templatePath);
    if (!go) go = Platform::GameObject::Create("WinTrail");
    go->transform()->SetPosition(from);
    auto* trail = go->AddComponent<WinTrail>();
    trail->target_ = target;
    trail->from_ = from;
    // Without a target the trail stays at its start, and the callback still runs after kDuration.
    trail->to_ = target ? target->transform()->position() : from;
    trail->arrived_ = std::move(arrived);
    return trail;
}

void WinTrail::Update() {
    if (target_) to_ = target_->transform()->position();
    elapsed_ += Platform::Time::deltaTime();
    // Capped so a long frame cannot overshoot: 0.5 s of 0.4 s gives 1, not 1.25.
    const float t = std::min(elapsed_ / kDuration, 1.0f);
    transform()->SetPosition(from_ + (to_ - from_) * t);
    if (t < 1.0f) return;
    // Moved to a local first, so the callback outlives the trail and a further Update cannot run
    // it again.
    auto arrived = std::move(arrived_);
    arrived_ = nullptr;
    Platform::Object::Destroy(gameObject());
    if (arrived) arrived();
}

}  // namespace Toffola::Scripts::Level

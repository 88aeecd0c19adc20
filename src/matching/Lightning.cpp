#include "matching/Lightning.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/draw/LineRenderer.h"

namespace Toffola::Scripts::Items {

void Lightning::SetTargets(Platform::Transform* from, Platform::Transform* to) {
    from_ = from;
    to_ = to;
    if (from) fromPos_ = from->position();
    if (to) toPos_ = to->position();
}

void Lightning::Start() {
    Platform::Object::Destroy(gameObject(), kLifetime);
    Update();
}

void Lightning::Update() {
    // The ends follow their objects while they exist, and stay where they were last seen.
    if (from_) fromPos_ = from_->position();
    if (to_) toPos_ = to_->position();
    auto* line = GetComponent<Platform::LineRenderer>();
    if (!line) return;
    if (line->positionCount() != kPoints) line->positions.assign(kPoints, Platform::Vector3{});
    for (int i = 0; i < kPoints; ++i) {
        Platform::Vector3 p =
            Platform::Vector3::Lerp(fromPos_, toPos_, static_cast<float>(i) / kPoints);
        if (perlin) {
            // Smooth noise of time and point index; the shared random source is left alone, so
            // the picture never changes the game's draws.
            const float t = Platform::Time::time() * 20.0f + static_cast<float>(i) * 1.7f;
            p.x += amplitude * std::sin(t) * std::cos(t * 0.37f);
            p.y += amplitude * std::cos(t * 1.3f) * std::sin(t * 0.61f);
        }
        line->SetPosition(i, p);
    }
}

}  // namespace Toffola::Scripts::Items

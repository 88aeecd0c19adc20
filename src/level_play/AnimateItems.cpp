/*
 * Launches and advances a collect flight. Fly builds an object with a renderer and this behaviour
 * and fills in its end points, random height offset and callback. From then on Update adds up the
 * frame time and places the object by PositionAt, which depends only on the time given. The frame
 * that reaches kYDuration removes the object and runs the callback.
 */
#include "level_play/AnimateItems.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/draw/SpriteRenderer.h"

namespace Toffola::Scripts::TargetScripts {

namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Ease in and out between two keys.
float Smooth(float t) {
    // The clamp holds x at its target: x ends at 0.4 s but y runs to 0.5 s, so t comes in as high
    // as 1.25.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

Platform::GameObject* AnimateItems::Fly(Platform::SpritePtr sprite, Platform::Vector3 start,
                                        Platform::Vector3 destination,
                                        std::function<void()> landed) {
    auto* go = Platform::GameObject::Create("AnimateItems");
    if (!go) return nullptr;
    go->transform()->SetPosition(start);
    auto* renderer = go->AddComponent<Platform::SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    renderer->SetSortingLayerName("UI");
    auto* flight = go->AddComponent<AnimateItems>();
    flight->from = start;
    flight->to = destination;
    flight->yKeyOffset = Platform::Random::Range(-2.0f, 0.5f);
    flight->callback = std::move(landed);
    return go;
}

Platform::Vector3 AnimateItems::PositionAt(float seconds) const {
    const float x = Lerp(from.x, to.x, Smooth(seconds / kXDuration));
    // The key at 0.2 s lies on the straight path, offset by yKeyOffset.
    const float keyY = Lerp(from.y, to.y, kYKeyTime / kYDuration) + yKeyOffset;
    // Both parts meet at keyY, so the path has no jump. From y 0 to 10 with offset -1, keyY is 10
    // * 0.4 - 1 = 3; at 0.35 s the second part is half done and y is 6.5.
    const float y =
        seconds < kYKeyTime
            ? Lerp(from.y, keyY, Smooth(seconds / kYKeyTime))
            : Lerp(keyY, to.y, Smooth((seconds - kYKeyTime) / (kYDuration - kYKeyTime)));
    return {x, y, from.z};
}

void AnimateItems::Update() {
    if (landed_) return;
    elapsed_ += Platform::Time::deltaTime();
    // A long frame can step past the end; the cap makes the last position the destination.
    transform()->SetPosition(PositionAt(std::min(elapsed_, kYDuration)));
    if (elapsed_ < kYDuration) return;
    landed_ = true;
    // The callback may end the level; the flight is gone at the end of this frame either way.
    auto landed = std::move(callback);
    Platform::Object::Destroy(gameObject());
    if (landed) landed();
}

}  // namespace Toffola::Scripts::TargetScripts

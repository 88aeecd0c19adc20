/*
 * Plays the bomb's failure in one routine: a shake that grows and drifts toward a point, then the
 * callback, then the swelling wave. BombFailed starts Run, which works out each frame from the
 * elapsed time and the scale it read at the start. The callback comes when the shake ends, not
 * when the wave has finished.
 */
#include "matching/BombFailedAnimation.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Toffola::Scripts::Items {

void BombFailedAnimation::BombFailed(Platform::Vector3 destination, float speed,
                                     std::function<void()> callback) {
    // An inactive object gets no routine; the callback runs at once so that the caller's next step
    // still comes.
    if (!gameObject()->activeInHierarchy()) {
        if (callback) callback();
        return;
    }
    StartCoroutine(Run(destination, speed, std::move(callback)));
}

Platform::Routine BombFailedAnimation::Run(Platform::Vector3 destination, float speed,
                                           std::function<void()> callback) {
    Platform::Transform* t = transform();
    const Platform::Vector3 startScale = t->localScale();
    Platform::Vector3 centre = t->position();
    const float began = Platform::Time::time();
    for (float elapsed = 0.0f; elapsed < kShakeSeconds; elapsed = Platform::Time::time() - began) {
        const float k = elapsed / kShakeSeconds;
        // The path without the shake. Moving this instead of the shaken position keeps the offsets
        // from adding up.
        centre = Platform::Vector3::MoveTowards(centre, destination,
                                                speed * Platform::Time::deltaTime());
        const float amplitude = 0.05f + 0.15f * k;  // shakes harder as it grows
        const float phase = elapsed * 60.0f;
        t->SetPosition({centre.x + amplitude * std::sin(phase),
                        centre.y + amplitude * std::cos(phase * 1.3f), centre.z});
        // Taken from the start scale, so nothing accumulates: halfway, k = 0.5 gives 1.15 times
        // the size.
        t->SetLocalScale(startScale * (1.0f + (kGrowTo - 1.0f) * k));
        co_await Platform::NextFrame{};
    }
    t->SetPosition(centre);
    if (auto* w = wave.Get()) w->SetActive(true);
    if (callback) callback();
    const float waveBegan = Platform::Time::time();
    // The wave is tested again after each wait, as it may be gone by then; without one the routine
    // ends here.
    while (wave && Platform::Time::time() - waveBegan < kWaveSeconds) {
        wave->transform()->SetLocalScale(wave->transform()->localScale() * 1.05f);
        co_await Platform::NextFrame{};
    }
}

}  // namespace Toffola::Scripts::Items

/*
 * Collects what a timeline shows and when: chained calls append to separate lists of activations,
 * tweens and signals, and the length is worked out from those lists on demand.
 */
#include "platform/animation/Timeline.h"

#include <algorithm>

namespace Toffola::Platform {

Timeline& Timeline::Activate(GameObject* target, float start, float end) {
    activations.push_back({target, start, end});
    return *this;
}

Timeline& Timeline::Move(Transform* target, float start, float end, Vector3 from, Vector3 to) {
    tweens.push_back({target, start, end, from, to, false});
    return *this;
}

Timeline& Timeline::Scale(Transform* target, float start, float end, Vector3 from, Vector3 to) {
    tweens.push_back({target, start, end, from, to, true});
    return *this;
}

Timeline& Timeline::At(float time, std::function<void()> fire) {
    signals.push_back({time, std::move(fire)});
    // Sorting at each add lets a player fire signals in time order by a plain walk; the stable
    // sort keeps signals of equal time in the order they were added.
    std::stable_sort(signals.begin(), signals.end(),
                     [](const Signal& a, const Signal& b) { return a.time < b.time; });
    return *this;
}

float Timeline::duration() const {
    float d = 0;
    for (const auto& a : activations)
        d = std::max(d, a.end);
    for (const auto& t : tweens)
        d = std::max(d, t.end);
    for (const auto& s : signals)
        d = std::max(d, s.time);
    return d;
}

}  // namespace Toffola::Platform

/*
 * Builds key-framed clips and computes a curve's value at a given time. The add calls keep keys
 * and events in time order and return the clip, so calls can be chained.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>

namespace Toffola::Platform {

AnimationClip& AnimationClip::AddCurve(Property property, std::vector<Key> keys, std::string path) {
    // Evaluate takes the first and last key as the time limits and searches by halves, so unsorted
    // keys would give wrong values.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    curves.push_back({property, std::move(keys), std::move(path)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string eventName) {
    events.push_back({time, std::move(eventName)});
    // Stable, so events at the same time keep the order in which they were added.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    return *this;
}

float AnimationClip::Evaluate(const Curve& curve, float time) {
    const auto& keys = curve.keys;
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two returns above leave a time strictly inside the range, so there is a key on both
    // sides. Between (0, 0) and (1, 10), time 0.25 gives 2.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float t = span > 0 ? (time - prev->time) / span : 1;
    return prev->value + (next->value - prev->value) * t;
}

}  // namespace Toffola::Platform

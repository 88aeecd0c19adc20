/*
 * Runs a timeline against a clock of its own. Update feeds frame time to Step, which moves the
 * clock, lets Evaluate set objects and transforms for that moment, fires the signals just passed
 * and then deals with the end.
 */
#include "platform/animation/TimelinePlayer.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace Toffola::Platform {

void TimelinePlayer::Start() {
    if (playOnAwake) Play();
}

void TimelinePlayer::Play() {
    time_ = 0;
    playing_ = timeline != nullptr;
    if (!playing_) return;
    Evaluate(0);
    // Signals at time zero fire at once.
    std::shared_ptr<Timeline> keep = timeline;
    // Fired after Evaluate, so the callbacks find the objects already in their state for time
    // zero.
    for (const auto& s : keep->signals)
        if (s.time <= 0 && s.fire) s.fire();
}

void TimelinePlayer::Pause() {
    playing_ = false;
}
void TimelinePlayer::Resume() {
    playing_ = timeline != nullptr;
}

void TimelinePlayer::Stop() {
    // Only a player that was running raises stopped; stopping a paused one just resets it.
    bool was = playing_;
    playing_ = false;
    time_ = 0;
    if (timeline)
        for (const auto& a : timeline->activations)
            if (GameObject* g = a.target.Get()) g->SetActive(false);
    if (was) stopped.Call();
}

void TimelinePlayer::Evaluate(float t) {
    if (!timeline) return;
    for (const auto& a : timeline->activations)
        if (GameObject* g = a.target.Get()) {
            // The end is exclusive: a span from 1 to 2 is on at 1 and off at 2.
            bool on = t >= a.start && t < a.end;
            if (g->activeSelf() != on) g->SetActive(on);
        }
    for (const auto& tw : timeline->tweens) {
        Transform* target = tw.target.Get();
        if (target == nullptr || t < tw.start) continue;
        float span = tw.end - tw.start;
        // From 1 to 3, time 2 gives 0.5. A tween without length jumps to its end value instead of
        // dividing by zero.
        float k = span > 0 ? std::clamp((t - tw.start) / span, 0.0f, 1.0f) : 1.0f;
        Vector3 v = Vector3::LerpUnclamped(tw.from, tw.to, k);
        if (tw.scale)
            target->SetLocalScale(v);
        else
            target->SetLocalPosition(v);
    }
}

void TimelinePlayer::Step(float dt) {
    if (!playing_ || !timeline) return;
    std::shared_ptr<Timeline> keep = timeline;  // a signal may replace or drop the timeline
    float duration = keep->duration();
    float before = time_;
    time_ += dt;
    bool ended = time_ >= duration;
    float now = std::min(time_, duration);
    Evaluate(now);
    // Open at the start and closed at the end, so a signal on a frame boundary fires once, and
    // those at zero are left to Play.
    for (const auto& s : keep->signals)
        if (s.time > before && s.time <= now && s.fire) s.fire();
    // A signal may have paused or stopped the player, which then skips the end handling.
    if (!ended || !playing_) return;
    switch (extrapolationMode) {
        case WrapMode::Loop:
            Play();
            break;
        case WrapMode::Hold:
            playing_ = false;
            stopped.Call();
            break;
        case WrapMode::None:
            Stop();
            break;
    }
}

void TimelinePlayer::Update() {
    Step(Time::deltaTime());
}

}  // namespace Toffola::Platform

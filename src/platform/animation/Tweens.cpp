/*
 * Turns static calls into calls on the current engine's TweenManager. Calls that make tweens or
 * reserve room go through Maker, which creates the manager on first use. Calls that kill or query
 * use Existing, so they never create one and answer 0 or false when there is none.
 */
#include "platform/animation/Tweens.h"

#include <utility>

#include "platform/animation/TweenManager.h"
#include "platform/core/Log.h"

namespace Toffola::Platform {
namespace {

// Logs the failure once for all makers but still returns null, so each caller tests the result and
// falls back to a default handle.
TweenManager* Maker() {
    TweenManager* m = TweenManager::Current();
    if (!m) Log::Error("Tweens: no engine is running");
    return m;
}

Tween MakeTransform(TweenManager::Kind kind, Transform* target, const Vector3& to, float duration,
                    RotateMode mode = RotateMode::Fast) {
    TweenManager* m = Maker();
    return m ? m->MakeTransform(kind, target, to, duration, mode) : Tween{};
}

}  // namespace

Tween Tweens::Move(Transform* target, const Vector3& to, float duration) {
    return MakeTransform(TweenManager::Kind::Move, target, to, duration);
}

Tween Tweens::LocalMove(Transform* target, const Vector3& to, float duration) {
    return MakeTransform(TweenManager::Kind::LocalMove, target, to, duration);
}

Tween Tweens::Scale(Transform* target, const Vector3& to, float duration) {
    return MakeTransform(TweenManager::Kind::Scale, target, to, duration);
}

// Same tween kind as the vector overload: 2 becomes (2, 2, 2).
Tween Tweens::Scale(Transform* target, float to, float duration) {
    return Scale(target, Vector3{to, to, to}, duration);
}

Tween Tweens::Rotate(Transform* target, float toDegrees, float duration, RotateMode mode) {
    // The shared helper takes a Vector3 for every kind, so the angle travels in x: 90 degrees is
    // passed as (90, 0, 0), which does not mean a turn about the x axis.
    return MakeTransform(TweenManager::Kind::Rotate, target, {toDegrees, 0.0f, 0.0f}, duration,
                         mode);
}

Tween Tweens::LocalRotate(Transform* target, float toDegrees, float duration, RotateMode mode) {
    return MakeTransform(TweenManager::Kind::LocalRotate, target, {toDegrees, 0.0f, 0.0f}, duration,
                         mode);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration) {
    TweenManager* m = Maker();
    // Moving hands over both functions without copying what they captured.
    return m ? m->MakeFloat(std::move(getter), std::move(setter), to, duration) : Tween{};
}

Tween Tweens::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    TweenManager* m = Maker();
    return m ? m->MakeCall(delay, std::move(fn), ignoreTimeScale) : Tween{};
}

TweenSequence Tweens::Sequence() {
    TweenManager* m = Maker();
    return m ? m->MakeSequence() : TweenSequence{};
}

int Tweens::Kill(const Object* target, bool complete) {
    // No manager means no tweens were made, so 0 is the true count.
    TweenManager* m = TweenManager::Existing();
    return m ? m->KillTarget(target, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenManager* m = TweenManager::Existing();
    return m ? m->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const Object* target) {
    TweenManager* m = TweenManager::Existing();
    return m && m->IsTweening(target);
}

int Tweens::ActiveCount() {
    TweenManager* m = TweenManager::Existing();
    return m ? m->activeCount() : 0;
}

void Tweens::SetCapacity(int tweens) {
    // Reserving before the first tween creates the manager, so the room is there when tweens are
    // made.
    if (TweenManager* m = Maker()) m->Reserve(tweens);
}

int Tweens::Capacity() {
    TweenManager* m = TweenManager::Existing();
    return m ? m->capacity() : 0;
}

}  // namespace Toffola::Platform

#pragma once

#include <functional>

#include "platform/animation/Tween.h"
#include "platform/animation/TweenSequence.h"
#include "platform/core/Vector3.h"

namespace Toffola::Platform {

class Object;
class Transform;

// The tween engine of the current engine. Tweens advance in the tween phase of the frame,
// starting in the frame after the one they were made in, by scaled frame time unless set
// otherwise; a tween of duration d made in a frame at time t ends in the frame at time t + d.
// A tween whose target is destroyed ends silently (no OnUpdate or OnComplete).
// The default ease is OutQuad. Without an engine nothing is made (an error is logged) and the
// handles returned are inert.
class Tweens {
  public:
    // World and local position. A null transform gives an inert handle.
    static Tween Move(Transform* target, const Vector3& to, float duration);
    static Tween LocalMove(Transform* target, const Vector3& to, float duration);
    // Local scale.
    static Tween Scale(Transform* target, const Vector3& to, float duration);
    static Tween Scale(Transform* target, float to, float duration);
    // Rotation about the view axis, degrees.
    static Tween Rotate(Transform* target, float toDegrees, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* target, float toDegrees, float duration,
                             RotateMode mode = RotateMode::Fast);
    // Any float: reads the start value from `getter` when the tween starts and feeds `setter`.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration);
    // Calls fn once after `delay` seconds (of real time with ignoreTimeScale).
    static Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false);
    static TweenSequence Sequence();

    // Kills every tween whose target is `target` (a game object and its transform count as one
    // target), including sequences holding such a tween. Returns how many were killed.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    // Some active tween has `target` as its target (see Kill).
    static bool IsTweening(const Object* target);
    // Active tweens, nested ones included.
    static int ActiveCount();
    // Reserves room for `tweens` tweens at once; more are made as needed.
    static void SetCapacity(int tweens);
    static int Capacity();
};

}  // namespace Toffola::Platform

/*
 * Turns linear progress into eased progress. Evaluate clamps its input and picks a formula by
 * curve; most families are written once as an "in" curve, from which the "out" form is made by
 * mirroring and the in-out form by InOut.
 */
#include "platform/animation/TweenEase.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace Toffola::Platform {
namespace {

constexpr float kHalfPi = Mathf::PI * 0.5f;

// Four parabolas that meet at height 1. With d squared equal to n, the first reaches 1 at t = 1/d;
// the second bottoms out at 0.75 and is back at 1 at 2/d, since n * (0.5/d)^2 is 0.25. The last
// one ends at 0.015625 + 0.984375 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// x to a small whole power, without std::pow.
float Pow(float x, int p) {
    float r = x;
    // r already holds the first factor, so p = 3 multiplies twice.
    for (int i = 1; i < p; ++i)
        r *= x;
    return r;
}

// In-out curve built from an "in" curve: the first half runs it, the second its mirror.
template <class In>
float InOut(float t, In in) {
    // Each half is squeezed to half the width and height. For a square curve at 0.75 this gives 1
    // - 0.25 * 0.5 = 0.875.
    return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in((1.0f - t) * 2.0f) * 0.5f;
}

}  // namespace

float TweenEase::Evaluate(Ease ease, float t, float overshoot) {
    // Clamping also keeps the square root in inCirc from getting a negative number.
    t = Mathf::Clamp01(t);
    const float s = overshoot;
    auto pow = [t](int p) { return Pow(t, p); };
    // Gives back a curve for InOut to call, whereas pow and outPow compute straight from t.
    auto inPow = [](int p) { return [p](float x) { return Pow(x, p); }; };
    auto outPow = [t](int p) { return 1.0f - Pow(1.0f - t, p); };
    // The power is still about 0.001 at x = 0, so zero is returned outright to start exactly
    // there.
    auto inExpo = [](float x) { return x <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * x - 10.0f); };
    auto inCirc = [](float x) { return 1.0f - std::sqrt(1.0f - x * x); };
    // Below zero while x is under s / (s + 1), about 0.63 for the default overshoot, and exactly 1
    // at x = 1.
    auto inBack = [s](float x) { return x * x * ((s + 1.0f) * x - s); };
    auto inElastic = [](float x) {
        // The formula would give about -0.0005 at 0, so both ends are returned as they are.
        if (x <= 0.0f || x >= 1.0f) return x;
        return -std::pow(2.0f, 10.0f * x - 10.0f) *
               std::sin((x * 10.0f - 10.75f) * (2.0f * Mathf::PI / 3.0f));
    };
    auto inBounce = [](float x) { return 1.0f - OutBounce(1.0f - x); };
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -(std::cos(Mathf::PI * t) - 1.0f) * 0.5f;
        case Ease::InQuad:
            return pow(2);
        case Ease::OutQuad:
            return outPow(2);
        case Ease::InOutQuad:
            return InOut(t, inPow(2));
        case Ease::InCubic:
            return pow(3);
        case Ease::OutCubic:
            return outPow(3);
        case Ease::InOutCubic:
            return InOut(t, inPow(3));
        case Ease::InQuart:
            return pow(4);
        case Ease::OutQuart:
            return outPow(4);
        case Ease::InOutQuart:
            return InOut(t, inPow(4));
        case Ease::InQuint:
            return pow(5);
        case Ease::OutQuint:
            return outPow(5);
        case Ease::InOutQuint:
            return InOut(t, inPow(5));
        case Ease::InExpo:
            return inExpo(t);
        case Ease::OutExpo:
            return 1.0f - inExpo(1.0f - t);
        case Ease::InOutExpo:
            return InOut(t, inExpo);
        case Ease::InCirc:
            return inCirc(t);
        case Ease::OutCirc:
            return 1.0f - inCirc(1.0f - t);
        case Ease::InOutCirc:
            return InOut(t, inCirc);
        case Ease::InElastic:
            return inElastic(t);
        case Ease::OutElastic:
            return 1.0f - inElastic(1.0f - t);
        case Ease::InOutElastic:
            return InOut(t, inElastic);
        case Ease::InBack:
            return inBack(t);
        case Ease::OutBack:
            return 1.0f - inBack(1.0f - t);
        case Ease::InOutBack: {
            // The in-out back curve overshoots by the customary 1.525 times the overshoot.
            const float s2 = s * 1.525f;
            auto in = [s2](float x) { return x * x * ((s2 + 1.0f) * x - s2); };
            return InOut(t, in);
        }
        case Ease::InBounce:
            return inBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(t, inBounce);
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

}  // namespace Toffola::Platform

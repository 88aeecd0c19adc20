#pragma once

namespace Toffola::Platform {

// Ease curves of tweens: progress 0..1 in, eased progress out (0 at 0 and 1 at 1; Back and
// Elastic curves leave 0..1 in between).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

class TweenEase {
  public:
    // The overshoot of the Back curves; other curves ignore it.
    static constexpr float kDefaultOvershoot = 1.70158f;

    // t is clamped to [0, 1].
    static float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);
};

}  // namespace Toffola::Platform

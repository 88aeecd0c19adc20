#pragma once

#include <cstdint>
#include <functional>

#include "platform/animation/TweenEase.h"

namespace Toffola::Platform {

class Object;

// How a tween with several loops repeats: from the start again, back and forth, or on from where
// the last loop ended.
enum class LoopType { Restart, Yoyo, Incremental };

// How a rotation tween turns: Fast takes the shortest way to the end angle, FastBeyond360 turns
// through the numeric difference (360 is a full turn), LocalAxisAdd adds the end value to the
// start angle.
enum class RotateMode { Fast, FastBeyond360, LocalAxisAdd };

// A handle to a tween made by Tweens. Copying copies the handle. Once the tween has completed or
// was killed (or its engine is gone) the handle is inert: every call does nothing and queries
// answer false or 0. Setters return the handle for chaining and are meant for the frame the
// tween is made in, before it starts.
class Tween {
  public:
    using Callback = std::function<void()>;

    Tween() = default;

    // Neither completed nor killed.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // Inside a sequence (the sequence drives it).
    bool IsNested() const;

    Tween& SetEase(Ease ease, float overshoot = TweenEase::kDefaultOvershoot);
    // Seconds before the tween starts; it takes its start value when the delay is over.
    Tween& SetDelay(float seconds);
    // loops < 0 repeats for ever (such a tween never completes; inside a sequence it plays
    // once). Sequences repeat as Restart whatever the type.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Advance by unscaled (real) frame time instead of scaled time.
    Tween& SetUpdate(bool ignoreTimeScale);
    // The object whose tweens this one counts among (Tweens::Kill, IsTweening) and whose
    // destruction ends it silently. Transform tweens have their transform as target already.
    Tween& SetTarget(Object* target);

    // Called when the tween starts (after its delay), after each advance, and once at its end.
    Tween& OnStart(Callback fn);
    Tween& OnUpdate(Callback fn);
    Tween& OnComplete(Callback fn);

    // A nested tween forwards these to its outermost sequence.
    Tween& Pause();
    Tween& Play();
    // Ends the tween; with `complete` it first jumps to its end (values and OnComplete). A
    // tween that repeats for ever is only killed.
    void Kill(bool complete = false);

    // Duration of one loop (sequences: of their timeline), without the delay.
    float Duration() const;
    // Seconds played, the delay included.
    float Elapsed() const;

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.serial_ == b.serial_ && a.index_ == b.index_ && a.generation_ == b.generation_;
    }

  protected:
    friend class TweenManager;
    Tween(std::uint32_t serial, std::uint32_t index, std::uint32_t generation)
        : serial_(serial), index_(index), generation_(generation) {}

    std::uint32_t serial_ = 0;  // which manager made it (0: none)
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace Toffola::Platform

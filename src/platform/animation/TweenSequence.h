#pragma once

#include "platform/animation/Tween.h"

namespace Toffola::Platform {

// A timeline of tweens and callbacks that plays as one tween (made by Tweens::Sequence). A
// tween put into a sequence is driven by it from then on: it no longer plays on its own, and
// it takes its start value when the sequence reaches it. Sequences may nest.
class TweenSequence final : public Tween {
  public:
    TweenSequence() = default;

    // At the end of the timeline.
    TweenSequence& Append(Tween tween);
    // At the start of the tween, interval or callback added last.
    TweenSequence& Join(Tween tween);
    // At `atPosition` seconds; the timeline grows to hold it.
    TweenSequence& Insert(float atPosition, Tween tween);
    TweenSequence& AppendInterval(float seconds);
    // Shifts everything already in the timeline later by `seconds`.
    TweenSequence& PrependInterval(float seconds);
    TweenSequence& AppendCallback(Callback fn);
    TweenSequence& InsertCallback(float atPosition, Callback fn);

  private:
    friend class TweenManager;
    TweenSequence(std::uint32_t serial, std::uint32_t index, std::uint32_t generation)
        : Tween(serial, index, generation) {}
};

}  // namespace Toffola::Platform

#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace Toffola::Scripts::Items {

// The plus-five marker an item of a time level may carry: when the item is destroyed the
// marker leaves it, plays its animation and, while the game is in play, adds five seconds.
class PlusFiveBonus : public Platform::Behaviour {
  public:
    static constexpr int kSeconds = 5;
    static constexpr float kLifetime = 1.0f;

    // The item's destruction sends "Destroy".
    void OnAnimationEvent(const std::string& eventName) override;
    void Destroy();
};

}  // namespace Toffola::Scripts::Items

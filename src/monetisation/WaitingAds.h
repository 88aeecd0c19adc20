#pragma once

#include "platform/core/Behaviour.h"

namespace Toffola::Scripts::Monetisation {

// On the panel that tells the player an advertisement is coming: while it is shown the game's
// time stands still.
class WaitingAds : public Platform::Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Toffola::Scripts::Monetisation

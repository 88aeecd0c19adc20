#pragma once

#include "platform/core/Behaviour.h"

namespace Toffola::Scripts::Core {

// A component's interstitial: the advertising side puts one beside each component that shows
// interstitials (the wallet, the map screen, the popups, the level controller). Without one
// nothing is shown.
class AdInterstitial : public Platform::Behaviour {
  public:
    // The whole sequence: the waiting panel, a request, and the show step a second later.
    virtual void RunSequence() = 0;
    // Initialises the advertising service and requests an interstitial.
    virtual void InitializeAds() = 0;
    // Shows the interstitial when it has loaded, else asks again; hides the waiting panel.
    virtual void ShowStep() = 0;
};

}  // namespace Toffola::Scripts::Core

#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "progress/AdInterstitial.h"

namespace Toffola::Scripts::Monetisation {

// Shows an interstitial whenever its object becomes active.
class AutoInterstitial : public Platform::Behaviour {
  public:
    Platform::Ref<Core::AdInterstitial> interstitial;

    void InitializeAds();
    void ShowInterstitial();
    void OnEnable() override;
};

}  // namespace Toffola::Scripts::Monetisation

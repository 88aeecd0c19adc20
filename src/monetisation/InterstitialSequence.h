#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/services/IAdvertisingAd.h"
#include "progress/AdInterstitial.h"

namespace Toffola::Scripts::Monetisation {

// The request-and-show sequence of one component's interstitial, with its five handlers
// (loaded, failed to load, opened, closed, leaving the application). The wallet's and the map
// screen's carry their waiting panel, which freezes the game until the interstitial has loaded
// or failed, or `waitingTimeoutSeconds` of real time have passed without an answer.
class InterstitialSequence : public Core::AdInterstitial {
  public:
    // Empty: the settings record's.
    std::string appId;
    std::string unitId;
    Platform::Ref<Platform::GameObject> waitingPanel;
    // Scaled seconds from the request to the show step.
    float showAfterSeconds = 1;
    // Real seconds; 0: the settings record's.
    float waitingTimeoutSeconds = 0;

    void RunSequence() override;
    void InitializeAds() override;
    void ShowStep() override;

    // The interstitial of the last request.
    const std::shared_ptr<Platform::IAdvertisingAd>& ad() const { return interstitial_; }

    void OnDestroy() override;

  private:
    Platform::Routine ShowAfterWait();
    Platform::Routine ReleaseAfterTimeout();
    void Attach();
    void Detach();
    void HideWaitingPanel();

    std::shared_ptr<Platform::IAdvertisingAd> interstitial_;
    std::array<int, 5> handlers_{-1, -1, -1, -1, -1};
    // This sequence has shown its interstitial: the show step does not ask for another.
    bool shown_ = false;
    // Its interstitial was asked for and has neither shown nor failed to load.
    bool pending_ = false;
    Platform::RoutineHandle wait_;
    Platform::RoutineHandle guard_;
};

}  // namespace Toffola::Scripts::Monetisation

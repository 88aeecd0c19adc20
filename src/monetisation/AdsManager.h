#pragma once

#include <memory>
#include <string>
#include <vector>

#include "level_play/GameState.h"
#include "monetisation/AdEvents.h"
#include "monetisation/AdManagerScriptable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/services/IAdvertisingAd.h"
#include "platform/services/LocalAdvertising.h"

namespace Toffola::Scripts::Monetisation {

class AdsRewardBase;

// The advertising service and the ad events on game-state changes. One instance, kept across
// scene loads (a duplicate destroys itself); it owns the house-ads service, set up from the
// settings record when it wakes. The interstitial slot is one that nothing in this game fills:
// every use of it is skipped while it is empty.
class AdsManager : public Platform::Behaviour {
  public:
    static inline AdsManager* THIS = nullptr;

    std::vector<AdEvents> adsEvents;
    bool enableNetworkVideo = false;
    bool enableSdkAds = true;
    bool enableSecondNetwork = false;
    std::string rewardedVideoZone;
    std::shared_ptr<Platform::IAdvertisingAd> interstitial;
    AdManagerScriptable settings;
    // The rewarded-video component that asked for the video last: it alone acts on its
    // callbacks (the service has one shared video).
    Platform::Ref<AdsRewardBase> videoOwner;
    // The open popups that asked for it, the latest last: when the owner closes, the one before
    // asks again.
    std::vector<Platform::Ref<AdsRewardBase>> videoAskers;

    void CheckAdsEvents(Level::GameState state);
    void ShowAdByType(AdType adType);
    void ShowAds(bool secondNetwork);
    void ShowVideo();
    void ShowRewardedAds() {}

    Platform::IAdvertising& Sdk() { return *sdk_; }
    Platform::LocalAdvertising& HouseAds() { return *sdk_; }

    void Awake() override;
    void OnDestroy() override;

  private:
    std::unique_ptr<Platform::LocalAdvertising> sdk_;
    int hook_ = -1;
};

}  // namespace Toffola::Scripts::Monetisation

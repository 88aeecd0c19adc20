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

    // Shows `ad` once it has loaded (at once when it has): the interstitial of a part that a
    // scene load removes before its sequence could show it (Play, Next and BackToMap load the
    // next scene in the frame they ask for one). One that fails to load is dropped.
    void ShowWhenLoaded(std::shared_ptr<Platform::IAdvertisingAd> ad);

    Platform::IAdvertising& Sdk() { return *sdk_; }
    Platform::LocalAdvertising& HouseAds() { return *sdk_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct Carried {
        std::shared_ptr<Platform::IAdvertisingAd> ad;
        std::shared_ptr<bool> failed;
        int failedHandler = -1;
    };
    std::vector<Carried> carried_;
    std::unique_ptr<Platform::LocalAdvertising> sdk_;
    int hook_ = -1;
};

}  // namespace Toffola::Scripts::Monetisation

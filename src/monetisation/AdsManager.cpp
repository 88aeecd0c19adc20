/*
 * Runs the advertising across scenes: the first instance to wake loads the settings, builds the
 * house-ads service and ties it to the engine. State changes enter through CheckAdsEvents, which
 * counts them per rule and hands the due ones to ShowAdByType. Ads passed to ShowWhenLoaded before
 * they have loaded wait in carried_, which Update polls.
 */
#include "monetisation/AdsManager.h"

#include "level_play/LevelManager.h"
#include "monetisation/AdsRewardBase.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Toffola::Scripts::Monetisation {

void AdsManager::Awake() {
    // A duplicate returns before it builds anything, so its sdk_ stays null and its hook_ stays
    // -1.
    if (THIS && THIS != this) {
        Destroy(gameObject());
        return;
    }
    THIS = this;
    DontDestroyOnLoad(gameObject());
    settings = AdManagerScriptable::Load();
    adsEvents = settings.adsEvents;
    rewardedVideoZone = settings.RewardedUnit();
    sdk_ = std::make_unique<Platform::LocalAdvertising>(settings.houseAds);
    if (auto* engine = Platform::Engine::Current()) hook_ = sdk_->AttachTo(*engine);
}

void AdsManager::ShowWhenLoaded(std::shared_ptr<Platform::IAdvertisingAd> ad) {
    if (!ad) return;
    if (ad->IsLoaded()) {
        ad->Show();
        return;
    }
    // The flag lives in a shared_ptr because the handler outlasts this local entry, which is moved
    // into a vector that may move it again.
    Carried carried{std::move(ad), std::make_shared<bool>(false)};
    carried.failedHandler = carried.ad->events().failedToLoad +=
        [failed = carried.failed](const std::string&) { *failed = true; };
    carried_.push_back(std::move(carried));
}

void AdsManager::Update() {
    for (auto it = carried_.begin(); it != carried_.end();) {
        const bool loaded = it->ad->IsLoaded();
        // An ad that is loaded is shown even if its failed flag is set. Waiting entries step the
        // iterator on; for finished ones erase returns the next position.
        if (!loaded && !*it->failed) {
            ++it;
            continue;
        }
        it->ad->events().failedToLoad -= it->failedHandler;
        if (loaded) it->ad->Show();
        it = carried_.erase(it);
    }
}

void AdsManager::OnDestroy() {
    for (Carried& c : carried_)
        c.ad->events().failedToLoad -= c.failedHandler;
    carried_.clear();
    // A duplicate stops here, so its end neither clears THIS nor touches the first instance's
    // hook.
    if (THIS != this) return;
    THIS = nullptr;
    if (auto* engine = Platform::Engine::Current(); engine && hook_ >= 0)
        engine->RemovePhaseHook(hook_);
}

void AdsManager::CheckAdsEvents(Level::GameState state) {
    for (AdEvents& event : adsEvents) {
        if (event.gameEvent != state) continue;
        ++event.calls;
        // With everyLevel 3 this fires at calls 3, 6 and 9. The list is public, so the test above
        // 0 guards the modulo against a zero that did not come through Parse.
        if (event.everyLevel > 0 && event.calls % event.everyLevel == 0) ShowAdByType(event.adType);
    }
}

void AdsManager::ShowAdByType(AdType adType) {
    switch (adType) {
        case AdType::SdkInterstitial:
            if (enableSdkAds) ShowAds(false);
            break;
        case AdType::NetworkVideo:
            if (enableNetworkVideo) ShowVideo();
            break;
        case AdType::SecondNetworkInterstitial:
            break;
        case AdType::ThirdNetwork:
            // Uses the same slot as SdkInterstitial, but enableSdkAds does not switch it off.
            ShowAds(false);
            break;
    }
}

void AdsManager::ShowAds(bool /*secondNetwork*/) {
    if (!interstitial) return;
    Platform::Log::Info(std::string("ShowAds: ") + std::string(Level::GameStateNames.Name(
                                                       Level::LevelManager::GetGameStatus())));
    // An ad that has not loaded is skipped, not queued: this turn passes without one.
    if (interstitial->IsLoaded()) {
        interstitial->Show();
        interstitial->Load();
    }
}

void AdsManager::ShowVideo() {
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

}  // namespace Toffola::Scripts::Monetisation

/*
 * Requests an interstitial and shows it once it has loaded. RunSequence raises the waiting panel,
 * makes the request and starts a delayed show step; the loaded event runs the same step. The show
 * step, a failure or the timeout guard takes the panel down. An ad still pending when the
 * component is destroyed goes to the ad manager.
 */
#include "monetisation/InterstitialSequence.h"

#include "monetisation/AdsManager.h"
#include "platform/core/Log.h"
#include "platform/routines/YieldInstructions.h"

namespace Toffola::Scripts::Monetisation {

void InterstitialSequence::RunSequence() {
    // Raised before the request, because InitializeAds takes it down when there is no ad manager;
    // raised afterwards, it would stay up until the wait or the guard ended.
    if (auto* panel = waitingPanel.Get()) panel->SetActive(true);
    InitializeAds();
    // A second run replaces the routines of the first; an old guard left running could take the
    // new panel down early.
    if (wait_.running()) StopCoroutine(wait_);
    wait_ = StartCoroutine(ShowAfterWait());
    if (waitingPanel) {
        if (guard_.running()) StopCoroutine(guard_);
        guard_ = StartCoroutine(ReleaseAfterTimeout());
    }
}

void InterstitialSequence::InitializeAds() {
    AdsManager* ads = AdsManager::THIS;
    if (!ads) {
        HideWaitingPanel();
        return;
    }
    ads->Sdk().Initialize(appId.empty() ? ads->settings.appId : appId);
    // Must run while interstitial_ is still the old ad: the stored ids belong to its events, not
    // to the new one's.
    Detach();
    interstitial_ =
        ads->Sdk().CreateInterstitial(unitId.empty() ? ads->settings.InterstitialUnit() : unitId);
    // Flags and handlers are set before Load, so an answer given within that call is neither
    // missed nor overwritten.
    shown_ = false;
    pending_ = true;
    Attach();
    interstitial_->Load();
}

Platform::Routine InterstitialSequence::ShowAfterWait() {
    // Scaled time stands still while the game is frozen, so then the loaded event, a failure or
    // the guard has to end the waiting.
    co_await Platform::WaitForSeconds(showAfterSeconds);
    ShowStep();
}

Platform::Routine InterstitialSequence::ReleaseAfterTimeout() {
    // An advertisement that never answers must not freeze the game for good.
    const float seconds = waitingTimeoutSeconds > 0 ? waitingTimeoutSeconds
                          : AdsManager::THIS ? AdsManager::THIS->settings.waitingTimeoutSeconds
                                             : 0;
    // Real time, since scaled time may be standing still. With the field at 0 the settings
    // record's value counts, 5 by default; without an ad manager the wait is 0.
    co_await Platform::WaitForSecondsRealtime(seconds);
    // Hidden here, not through HideWaitingPanel: that one stops this very routine.
    if (auto* panel = waitingPanel.Get(); panel && panel->activeSelf()) {
        Platform::Log::Warning("Interstitial: no answer within " +
                               std::to_string(static_cast<int>(seconds)) + " s, play goes on");
        panel->SetActive(false);
    }
}

void InterstitialSequence::ShowStep() {
    if (interstitial_) {
        if (interstitial_->IsLoaded()) {
            // Both flags change before Show, so a handler it runs, or an OnDestroy it leads to,
            // already finds the ad shown and does not hand it over.
            shown_ = true;
            pending_ = false;
            interstitial_->Show();
        } else if (!shown_) {
            // Asks again; a later loaded event comes back to this step and shows the ad.
            interstitial_->Load();
        }
    }
    // Reached in every case, even with no ad or one not loaded yet, so the panel is down after any
    // show step.
    HideWaitingPanel();
}

void InterstitialSequence::HideWaitingPanel() {
    if (auto* panel = waitingPanel.Get(); panel && panel->activeSelf()) panel->SetActive(false);
    if (guard_.running()) StopCoroutine(guard_);
}

void InterstitialSequence::Attach() {
    Platform::AdvertisingEvents& e = interstitial_->events();
    Platform::Ref<InterstitialSequence> self(this);
    handlers_[0] = e.loaded += [self] {
        if (!self) return;
        self->ShowStep();
        Platform::Log::Info("HandleAdLoaded event received");
    };
    handlers_[1] = e.failedToLoad += [self](const std::string& message) {
        if (!self) return;
        // Keeps OnDestroy from handing a failed ad to the manager.
        self->pending_ = false;
        self->HideWaitingPanel();
        Platform::Log::Info("HandleFailedToReceiveAd event received with message: " + message);
    };
    handlers_[2] = e.opened += [] { Platform::Log::Info("HandleAdOpened event received"); };
    handlers_[3] = e.closed += [] { Platform::Log::Info("HandleAdClosed event received"); };
    handlers_[4] = e.leftApplication +=
        [] { Platform::Log::Info("HandleAdLeftApplication event received"); };
}

void InterstitialSequence::Detach() {
    if (!interstitial_) return;
    Platform::AdvertisingEvents& e = interstitial_->events();
    e.loaded -= handlers_[0];
    e.failedToLoad -= handlers_[1];
    e.opened -= handlers_[2];
    e.closed -= handlers_[3];
    e.leftApplication -= handlers_[4];
    handlers_.fill(-1);
}

void InterstitialSequence::OnDestroy() {
    // Unhooked before the handover, so a late load is answered by the manager's polling and not by
    // this component.
    Detach();
    // Removed with its scene before the interstitial could show (a button that loads the next
    // scene asked for it): the ad manager, kept across scene loads, shows it there.
    if (pending_ && AdsManager::THIS) AdsManager::THIS->ShowWhenLoaded(interstitial_);
}

}  // namespace Toffola::Scripts::Monetisation

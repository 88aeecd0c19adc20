/*
 * Lets several popups share the service's one rewarded video. Request makes a popup the owner,
 * puts it last among the askers, hooks its four handlers and loads the video. The events then
 * drive it: loaded frees the button, opened greys it, rewarded grants and closed unhooks, each
 * acting only for the current owner. When an owner is disabled, the asker before it requests
 * again.
 */
#include "monetisation/AdsRewardBase.h"

#include "monetisation/AdsManager.h"
#include "monetisation/WalletBanner.h"

namespace Toffola::Scripts::Monetisation {

void AdsRewardBase::Grey(bool grey) {
    auto* button = BtnRewardd.Get();
    if (!button) return;
    button->interactable = !grey;
    button->normalColor = grey ? kGrey : Platform::Color::white();
    button->highlightedColor = Highlight();
}

bool AdsRewardBase::Owner() const {
    return AdsManager::THIS && AdsManager::THIS->videoOwner == this;
}

void AdsRewardBase::ShowBanner() {
    if (auto* banner = WalletBanner::Find()) banner->Show();
}

void AdsRewardBase::OnEnable() {
    Request();
}

void AdsRewardBase::Request() {
    Grey(true);
    AdsManager* ads = AdsManager::THIS;
    if (!ads) return;
    ads->Sdk().Initialize(appId.empty() ? ads->settings.appId : appId);
    // The old handlers must go before Attach overwrites their ids; left hooked, they could no
    // longer be removed and one video would grant its reward twice.
    Detach();
    ads->videoOwner = this;
    // Erased and appended again, so a popup that asks twice is listed once, at the end.
    std::erase(ads->videoAskers, Platform::Ref<AdsRewardBase>(this));
    ads->videoAskers.emplace_back(this);
    Attach();
    ads->Sdk().LoadRewardedVideo(rewardedUnitId.empty() ? ads->settings.RewardedUnit()
                                                        : rewardedUnitId);
    // A video still loaded from an earlier request is ready at once.
    if (ads->Sdk().RewardedVideo().IsLoaded()) Grey(false);
}

void AdsRewardBase::Attach() {
    Platform::AdvertisingEvents& e = AdsManager::THIS->Sdk().RewardedVideo().events();
    // The video belongs to the manager's service and can outlive the popup, so the handlers hold a
    // Ref they can test instead of a bare this.
    Platform::Ref<AdsRewardBase> self(this);
    handlers_[0] = e.loaded += [self] {
        if (self && self->Owner()) self->Grey(false);
    };
    handlers_[1] = e.opened += [self] {
        if (self && self->Owner()) self->Grey(true);
    };
    handlers_[2] = e.rewarded += [self](const Platform::AdvertisingReward&) {
        if (self && self->Owner()) self->GiveReward();
    };
    handlers_[3] = e.closed += [self] {
        if (!self || !self->Owner()) return;
        if (auto* button = self->BtnReward.Get()) button->interactable = true;
        // This removes the handler that is running; ShowBanner is static, so nothing captured is
        // used afterwards.
        self->Detach();
        ShowBanner();
    };
}

void AdsRewardBase::Detach() {
    // The first id stands for all four, since Attach and the fill below set them together.
    if (!AdsManager::THIS || handlers_[0] < 0) return;
    Platform::AdvertisingEvents& e = AdsManager::THIS->Sdk().RewardedVideo().events();
    e.loaded -= handlers_[0];
    e.opened -= handlers_[1];
    e.rewarded -= handlers_[2];
    e.closed -= handlers_[3];
    handlers_.fill(-1);
}

void AdsRewardBase::OnGetMorePointsClicked() {
    if (auto* banner = WalletBanner::Find()) banner->Hide();
    ShowNow();
}

void AdsRewardBase::ShowNow() {
    AdsManager* ads = AdsManager::THIS;
    if (!ads) return;
    // Another popup asked for the video since this one opened: ask again for this one.
    if (!Owner()) {
        // This click shows nothing; a later one can, once the video has loaded.
        Request();
        return;
    }
    Platform::IAdvertisingAd& video = ads->Sdk().RewardedVideo();
    if (video.IsLoaded()) video.Show();
}

void AdsRewardBase::OnDisable() {
    AdsManager* ads = AdsManager::THIS;
    if (!ads) return;
    std::erase(ads->videoAskers, Platform::Ref<AdsRewardBase>(this));
    // Empty entries go too, because the last one left is dereferenced below.
    std::erase(ads->videoAskers, Platform::Ref<AdsRewardBase>());
    // A popup disabled while its video is on screen keeps the ownership, as the rewarded handler
    // checks Owner before it grants.
    const bool watching =
        ads->HouseAds().cardShown() &&
        ads->HouseAds().cardFormat() == Platform::AdvertisingFormat::RewardedVideo;
    if (!Owner() || watching) return;
    // The video goes to the popup still open that asked before this one.
    ads->videoOwner = nullptr;
    if (!ads->videoAskers.empty()) ads->videoAskers.back()->Request();
}

// Brings the banner back also for a popup that goes away without a closed event after
// OnGetMorePointsClicked hid it.
void AdsRewardBase::OnDestroy() {
    ShowBanner();
    Detach();
}

}  // namespace Toffola::Scripts::Monetisation

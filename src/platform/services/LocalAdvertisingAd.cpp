/*
 * Runs the life of one simulated ad: a load answered after a delay, then a showing on the
 * service's card or as a banner. Load only records a due time; Update compares it with the current
 * time and raises loaded or failedToLoad. Showing a full-screen ad uses up its loaded state, and
 * the reward is granted from Update or CloseCard, both through GrantIfWatched. Banners skip the
 * card and keep separate flags for wanted, filled and displayed.
 */
#include "platform/services/LocalAdvertisingAd.h"

#include <limits>

#include "platform/services/LocalAdvertising.h"

namespace Toffola::Platform {

LocalAdvertisingAd::LocalAdvertisingAd(LocalAdvertising* service, AdvertisingFormat format,
                                       std::string unitId)
    : service_(service), format_(format), unitId_(std::move(unitId)) {}

void LocalAdvertisingAd::Load() {
    // A second Load during the wait is ignored, so it cannot push due_ back. A Load on a loaded ad
    // starts over, and IsLoaded is false until the new answer.
    if (!service_ || state_ == State::Loading) return;
    state_ = State::Loading;
    due_ = service_->Now() + service_->settings_.latencySeconds;
}

void LocalAdvertisingAd::Show() {
    if (!service_) return;
    if (format_ == AdvertisingFormat::Banner) {
        visible_ = true;
        UpdateBanner();
        return;
    }
    if (state_ != State::Loaded || service_->cardShown_) return;
    // The state changes before OpenCard and opened run, so a handler may already Load the next ad
    // while this one is on the card.
    state_ = State::Idle;  // used up
    onCard_ = true;
    shownAt_ = service_->Now();
    rewardGiven_ = false;
    service_->OpenCard(*this);
    events().opened.Invoke();
}

void LocalAdvertisingAd::Hide() {
    if (format_ != AdvertisingFormat::Banner) return;
    visible_ = false;
    UpdateBanner();
}

void LocalAdvertisingAd::UpdateBanner() {
    // The game shows or hides the banner every physics step: the view hears only of changes.
    const bool wanted = visible_ && filled_;
    if (wanted == displayed_ || !service_) return;
    displayed_ = wanted;
    if (service_->view_) service_->view_->SetBannerVisible(wanted);
}

void LocalAdvertisingAd::Update(double now) {
    if (state_ == State::Loading && now >= due_ && !service_->settings_.neverAnswer) {
        if (service_->Fills()) {
            state_ = State::Loaded;
            filled_ = true;
            if (format_ == AdvertisingFormat::Banner) UpdateBanner();
            events().loaded.Invoke();
        } else {
            state_ = State::Idle;
            events().failedToLoad.Invoke("No fill");
        }
    }
    GrantIfWatched(now);
}

void LocalAdvertisingAd::GrantIfWatched(double now) {
    if (format_ != AdvertisingFormat::RewardedVideo || !onCard_ || rewardGiven_) return;
    // Opened at 10 s with rewardedVideoSeconds at 3, the reward is due from 13 s on.
    if (now < shownAt_ + service_->settings_.rewardedVideoSeconds) return;
    // Set before the event, so a handler that leads back here cannot be granted a second reward.
    rewardGiven_ = true;
    events().rewarded.Invoke({service_->settings_.rewardType, service_->settings_.rewardAmount});
}

void LocalAdvertisingAd::CloseCard(double now) {
    // Catches a video that became long enough since the last Update. It must run while onCard_ is
    // still true, and it puts rewarded before closed.
    GrantIfWatched(now);
    onCard_ = false;
    events().closed.Invoke();
}

}  // namespace Toffola::Platform

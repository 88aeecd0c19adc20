/*
 * Draws the house advertising service's card and banner. While enabled, the view is registered
 * with the service, which it also tells about closing and clicking; Update keeps the reward
 * countdown current from the time ShowCard noted.
 */
#include "monetisation/AdCardView.h"

#include <cmath>

#include "monetisation/AdsManager.h"
#include "platform/core/Time.h"

namespace Toffola::Scripts::Monetisation {

namespace {
void Show(const Platform::Ref<Platform::GameObject>& object, bool shown) {
    // Does nothing for a missing object or one already in the wanted state, which avoids needless
    // activation calls.
    if (auto* o = object.Get(); o && o->activeSelf() != shown) o->SetActive(shown);
}
}  // namespace

void AdCardView::OnEnable() {
    AdsManager* ads = AdsManager::THIS;
    if (!ads) return;
    Platform::LocalAdvertising& service = ads->HouseAds();
    service.SetView(this);
    // A card may already be up when the view is enabled, so it is drawn here.
    if (service.cardShown()) ShowCard(service.cardFormat(), "");
}

void AdCardView::OnDisable() {
    if (AdsManager* ads = AdsManager::THIS) ads->HouseAds().SetView(nullptr);
}

void AdCardView::ShowCard(Platform::AdvertisingFormat format, const std::string& /*unitId*/) {
    rewarded_ = format == Platform::AdvertisingFormat::RewardedVideo;
    shownAt_ = Platform::Time::unscaledTime();
    if (auto* t = title.Get())
        t->text = rewarded_ ? "Watch to the end for your reward" : "Sweet news from Toffola";
    Show(card, true);
    // Refreshes the countdown at once, so no old text is seen; rewarded_ and shownAt_ must be set
    // by then.
    Update();
}

void AdCardView::HideCard() {
    Show(card, false);
}

void AdCardView::SetBannerVisible(bool visible) {
    Show(banner, visible);
}

void AdCardView::Close() {
    if (AdsManager* ads = AdsManager::THIS) ads->HouseAds().Close();
}

void AdCardView::Click() {
    if (AdsManager* ads = AdsManager::THIS) ads->HouseAds().Click();
}

void AdCardView::Update() {
    auto* label = countdown.Get();
    if (!label) return;
    if (label->gameObject()->activeSelf() != rewarded_) label->gameObject()->SetActive(rewarded_);
    const AdsManager* ads = AdsManager::THIS;
    if (!rewarded_ || !ads) return;
    // Rounded up: with 5 seconds set and 1.2 elapsed, 3.8 remain and the label says 4. The earned
    // text appears at exactly 0.
    const double left =
        ads->settings.houseAds.rewardedVideoSeconds - (Platform::Time::unscaledTime() - shownAt_);
    label->text = left > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left)))
                           : "Reward earned! Close the video";
}

}  // namespace Toffola::Scripts::Monetisation

/*
 * Simulates an advertising service whose ads advance when Update is called each frame. Callers own
 * the ads they create while the service keeps weak references, except for the rewarded video,
 * which it owns itself. One full-screen card is tracked at a time: OpenCard records it, and Close
 * hides it and informs its ad.
 */
#include "platform/services/LocalAdvertising.h"

#include "platform/core/Time.h"

namespace Toffola::Platform {

LocalAdvertising::LocalAdvertising(LocalAdvertisingSettings settings, std::function<double()> clock)
    : settings_(std::move(settings)),
      clock_(clock ? std::move(clock) : [] { return static_cast<double>(Time::unscaledTime()); }),
      random_(settings_.seed) {
    rewarded_ = Make(AdvertisingFormat::RewardedVideo, "");
}

LocalAdvertising::~LocalAdvertising() {
    // Callers may keep ads longer than the service, so their back pointers are cleared.
    for (auto& weak : ads_)
        if (auto ad = weak.lock()) ad->service_ = nullptr;
}

std::shared_ptr<LocalAdvertisingAd> LocalAdvertising::Make(AdvertisingFormat format,
                                                           const std::string& unitId) {
    auto ad = std::make_shared<LocalAdvertisingAd>(this, format, unitId);
    // Entries of dropped ads are removed here, whenever a new ad is made.
    std::erase_if(ads_, [](const auto& weak) { return weak.expired(); });
    ads_.push_back(ad);
    return ad;
}

std::shared_ptr<IAdvertisingAd> LocalAdvertising::CreateInterstitial(const std::string& unitId) {
    return Make(AdvertisingFormat::Interstitial, unitId);
}

std::shared_ptr<IAdvertisingAd> LocalAdvertising::CreateBanner(const std::string& unitId) {
    return Make(AdvertisingFormat::Banner, unitId);
}

void LocalAdvertising::LoadRewardedVideo(const std::string& unitId) {
    rewarded_->SetUnitId(unitId);
    rewarded_->Load();
}

// A forced failure wins over any rate. At a rate of 0.8, a draw of 0.35 fills and 0.9 fails; rates
// of 0 or 1 use no random number.
bool LocalAdvertising::Fills() {
    if (settings_.forceFail || settings_.fillRate <= 0) return false;
    if (settings_.fillRate >= 1) return true;
    return random_.value() < settings_.fillRate;
}

void LocalAdvertising::Update() {
    const double now = Now();
    // Handlers may create, load or drop ads: work on a snapshot, in storage taken from the last
    // frame's (an Update from a handler finds none and makes its own).
    std::vector<std::shared_ptr<LocalAdvertisingAd>> live = std::move(snapshot_);
    live.clear();
    for (const auto& weak : ads_)
        if (auto ad = weak.lock()) live.push_back(std::move(ad));
    for (const auto& ad : live)
        ad->Update(now);
    live.clear();
    snapshot_ = std::move(live);
}

void LocalAdvertising::OpenCard(LocalAdvertisingAd& ad) {
    cardShown_ = true;
    cardFormat_ = ad.format();
    // Finds the shared owner of the reference by address, so that card_ can watch the ad without
    // keeping it alive.
    for (const auto& weak : ads_)
        if (auto live = weak.lock(); live.get() == &ad) card_ = live;
    if (view_) view_->ShowCard(ad.format(), ad.unitId());
}

void LocalAdvertising::Close() {
    if (!cardShown_) return;
    // State is cleared before the ad is told, so a handler that calls Close again returns at once,
    // and one that opens a new card does not have it wiped.
    cardShown_ = false;
    if (view_) view_->HideCard();
    if (auto ad = card_.lock()) {
        card_.reset();
        ad->CloseCard(Now());
    }
}

void LocalAdvertising::Click() {
    if (!cardShown_) return;
    // The locked pointer keeps the ad alive while its handlers run.
    if (auto ad = card_.lock()) ad->events().leftApplication.Invoke();
}

}  // namespace Toffola::Platform

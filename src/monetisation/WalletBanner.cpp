#include "monetisation/WalletBanner.h"

#include "monetisation/AdsManager.h"
#include "platform/core/GameObject.h"
#include "progress/InitScript.h"

namespace Toffola::Scripts::Monetisation {

WalletBanner* WalletBanner::Find() {
    auto* wallet = Core::InitScript::Instance;
    return wallet ? wallet->gameObject()->GetComponent<WalletBanner>() : nullptr;
}

void WalletBanner::Awake() {
    AdsManager* ads = AdsManager::THIS;
    if (!ads) return;
    ads->Sdk().Initialize(appId.empty() ? ads->settings.appId : appId);
    banner_ = ads->Sdk().CreateBanner(unitId.empty() ? ads->settings.bannerUID : unitId);
    banner_->Load();
}

void WalletBanner::FixedUpdate() {
    // The tutorial's move is play too (its caption lies where the banner would). Also out of
    // the way while a full-screen advertisement (a rewarded video) is on.
    AdsManager* ads = AdsManager::THIS;
    const Level::GameState state = Core::InitScript::State();
    if (state == Level::GameState::Playing || state == Level::GameState::Tutorial ||
        (ads && ads->HouseAds().cardShown()))
        Hide();
    else
        Show();
}

void WalletBanner::Show() {
    if (banner_) banner_->Show();
}

void WalletBanner::Hide() {
    if (banner_) banner_->Hide();
}

void WalletBanner::OnDestroy() {
    Hide();
    banner_.reset();
}

}  // namespace Toffola::Scripts::Monetisation

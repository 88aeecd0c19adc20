#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/services/IAdvertisingView.h"
#include "platform/ui/Text.h"

namespace Toffola::Scripts::Monetisation {

// What the house-ads service puts on screen in this scene: the full-screen card with its close
// button (for a rewarded video a countdown to the reward) and the banner strip. It is the
// service's view while it exists; a card still up from the scene before shows again here.
class AdCardView : public Platform::Behaviour, public Platform::IAdvertisingView {
  public:
    // Where the card's close button sits in every scene: what a player (or a test) clicks to
    // dismiss an advert.
    static constexpr const char* kClosePath = "CanvasAds/HouseAd/Card/Close";

    Platform::Ref<Platform::GameObject> card;
    Platform::Ref<Platform::Text> title;
    Platform::Ref<Platform::Text> countdown;
    Platform::Ref<Platform::GameObject> banner;

    void ShowCard(Platform::AdvertisingFormat format, const std::string& unitId) override;
    void HideCard() override;
    void SetBannerVisible(bool visible) override;
    // The card's buttons.
    void Close();
    void Click();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    bool rewarded_ = false;
    float shownAt_ = 0;
};

}  // namespace Toffola::Scripts::Monetisation

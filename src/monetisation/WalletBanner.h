#pragma once

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/services/IAdvertisingAd.h"

namespace Toffola::Scripts::Monetisation {

// The wallet's banner at the bottom of the screen: made and loaded when the wallet is, hidden
// while a level is being played (its tutorial too) and shown in every other state (checked
// every physics step). The rewarded videos hide it while they run.
class WalletBanner : public Platform::Behaviour {
  public:
    // Empty: the settings record's.
    std::string appId;
    std::string unitId;

    // The wallet's banner in this scene, if any.
    static WalletBanner* Find();
    void Show();
    void Hide();
    Platform::IAdvertisingAd* banner() const { return banner_.get(); }

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    std::shared_ptr<Platform::IAdvertisingAd> banner_;
};

}  // namespace Toffola::Scripts::Monetisation

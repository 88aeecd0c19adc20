#pragma once

#include <memory>
#include <string>

#include "platform/services/IAdvertisingAd.h"

namespace Toffola::Platform {

// The advertising service the game talks to. Initialising again is harmless.
class IAdvertising {
  public:
    virtual ~IAdvertising() = default;

    virtual void Initialize(const std::string& appId) = 0;
    // A new interstitial for the ad unit; each caller keeps its own.
    virtual std::shared_ptr<IAdvertisingAd> CreateInterstitial(const std::string& unitId) = 0;
    // A standard-size banner at the bottom of the screen.
    virtual std::shared_ptr<IAdvertisingAd> CreateBanner(const std::string& unitId) = 0;
    // The one shared rewarded-video object: only one video is loaded at a time, and whoever
    // attached handlers to it receives its callbacks.
    virtual IAdvertisingAd& RewardedVideo() = 0;
    // Points the rewarded video at the ad unit and loads it.
    virtual void LoadRewardedVideo(const std::string& unitId) = 0;
};

}  // namespace Toffola::Platform

#pragma once

#include <string>

#include "platform/services/IAdvertisingAd.h"

namespace Toffola::Platform {

class LocalAdvertising;

// One house ad of LocalAdvertising; its timing and outcome come from the service's settings.
class LocalAdvertisingAd final : public IAdvertisingAd {
  public:
    enum class State { Idle, Loading, Loaded };

    LocalAdvertisingAd(LocalAdvertising* service, AdvertisingFormat format, std::string unitId);

    AdvertisingFormat format() const override { return format_; }
    const std::string& unitId() const override { return unitId_; }
    void Load() override;
    bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override;
    void Hide() override;

    State state() const { return state_; }
    // Shown on the full-screen card now (a new load may already be under way).
    bool onCard() const { return onCard_; }
    // The banner is on screen: shown, and filled at least once (a reload keeps the old one up).
    bool bannerDisplayed() const { return displayed_; }

  private:
    friend class LocalAdvertising;

    void SetUnitId(std::string unitId) { unitId_ = std::move(unitId); }
    // Answers a load that is due and grants a video watched long enough.
    void Update(double now);
    // The card was closed (from the service, which knows which card is on screen).
    void CloseCard(double now);
    void GrantIfWatched(double now);
    void UpdateBanner();

    LocalAdvertising* service_;  // null once the service is gone
    AdvertisingFormat format_;
    std::string unitId_;
    State state_ = State::Idle;
    double due_ = 0;
    double shownAt_ = 0;
    bool rewardGiven_ = false;
    bool onCard_ = false;
    bool visible_ = false;
    bool filled_ = false;
    bool displayed_ = false;
};

}  // namespace Toffola::Platform

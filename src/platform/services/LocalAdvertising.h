#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FramePhase.h"
#include "platform/core/RandomGenerator.h"
#include "platform/services/IAdvertising.h"
#include "platform/services/IAdvertisingView.h"
#include "platform/services/LocalAdvertisingAd.h"
#include "platform/services/LocalAdvertisingSettings.h"

namespace Toffola::Platform {

// Our advertising service: house ads that "load" after a latency on the engine's unscaled clock
// and fill or fail as the settings say; a shown interstitial or video is a full-screen card
// (drawn through an IAdvertisingView when one is set) that stays until Close(). Main thread only.
class LocalAdvertising final : public IAdvertising {
  public:
    // The clock defaults to the engine's unscaled time (Time::unscaledTime).
    explicit LocalAdvertising(LocalAdvertisingSettings settings = {},
                              std::function<double()> clock = {});
    ~LocalAdvertising() override;
    LocalAdvertising(const LocalAdvertising&) = delete;
    LocalAdvertising& operator=(const LocalAdvertising&) = delete;

    LocalAdvertisingSettings& settings() { return settings_; }
    void SetView(IAdvertisingView* view) { view_ = view; }

    void Initialize(const std::string& appId) override { appId_ = appId; }
    std::shared_ptr<IAdvertisingAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<IAdvertisingAd> CreateBanner(const std::string& unitId) override;
    IAdvertisingAd& RewardedVideo() override { return *rewarded_; }
    void LoadRewardedVideo(const std::string& unitId) override;

    // Runs Update in the engine's platform phase of every frame; returns the hook id. The
    // service must outlive the hook.
    template <class EngineType>
    int AttachTo(EngineType& engine) {
        return engine.AddPhaseHook(FramePhase::Platform, [this] { Update(); });
    }
    // Answers the loads that are due and grants videos watched long enough.
    void Update();

    // The full-screen card now shown, if any.
    bool cardShown() const { return cardShown_; }
    AdvertisingFormat cardFormat() const { return cardFormat_; }
    // The card's close button: closed is raised (after rewarded, for a video watched to the end).
    void Close();
    // A tap on the card's picture: leftApplication is raised; the card stays.
    void Click();

    const std::string& appId() const { return appId_; }

  private:
    friend class LocalAdvertisingAd;

    double Now() const { return clock_(); }
    bool Fills();
    std::shared_ptr<LocalAdvertisingAd> Make(AdvertisingFormat format, const std::string& unitId);
    void OpenCard(LocalAdvertisingAd& ad);

    LocalAdvertisingSettings settings_;
    std::function<double()> clock_;
    RandomGenerator random_;
    IAdvertisingView* view_ = nullptr;
    std::string appId_;
    std::shared_ptr<LocalAdvertisingAd> rewarded_;
    std::vector<std::weak_ptr<LocalAdvertisingAd>> ads_;
    std::vector<std::shared_ptr<LocalAdvertisingAd>> snapshot_;  // Update's, kept for its capacity
    std::weak_ptr<LocalAdvertisingAd> card_;
    bool cardShown_ = false;
    AdvertisingFormat cardFormat_ = AdvertisingFormat::Interstitial;
};

}  // namespace Toffola::Platform

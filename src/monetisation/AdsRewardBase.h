#pragma once

#include <array>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace Toffola::Scripts::Monetisation {

// A popup's rewarded video: when the popup opens the video is asked for and the video button
// stays grey and disabled until one has loaded; the button shows it; watching it to the end
// grants the component's reward (closing it early grants nothing).
class AdsRewardBase : public Platform::Behaviour {
  public:
    // Empty: the settings record's.
    std::string appId;
    std::string rewardedUnitId;
    // Greyed while no video is ready; `BtnReward` is made clickable again when a video closes.
    Platform::Ref<Platform::Button> BtnRewardd;
    Platform::Ref<Platform::Button> BtnReward;

    static constexpr Platform::Color kGrey{0.5f, 0.5f, 0.5f, 1};
    static Platform::Color Highlight() { return Platform::Color::FromBytes(255, 100, 100); }

    // The popup's video button.
    void OnGetMorePointsClicked();
    // The same without touching the banner.
    void ShowNow();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    virtual void GiveReward() = 0;
    static void ShowBanner();

  private:
    // Asks for the video for this popup; the button stays grey until it has loaded.
    void Request();
    void Grey(bool grey);
    bool Owner() const;
    void Attach();
    void Detach();
    std::array<int, 4> handlers_{-1, -1, -1, -1};
};

}  // namespace Toffola::Scripts::Monetisation

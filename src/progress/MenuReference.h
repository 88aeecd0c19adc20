#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Toffola::Scripts::GUI {

// The popups of a scene, found by the menus through THIS. When created it hides every child
// popup except the settings button, the tutorials, the orientation holders and the rate prompt.
class MenuReference : public Platform::Behaviour {
  public:
    static inline MenuReference* THIS = nullptr;

    Platform::Ref<Platform::GameObject> PrePlay, PreCompleteBanner, MenuPlay, MenuComplete,
        MenuFailed, PreFailed, BonusSpin, BoostShop, LiveShop, GemsShop, Reward, Daily, Tutorials,
        Settings;

    // Shows the wallet's daily-reward popup once the server date is known, in the `Map` state,
    // when no claim is stored or a whole day has passed since the last one.
    void ShowDailyReward();
    // Opens the popup of that name (as the menus or the level end open it); false when there is
    // none. The fail offer shows its banner for a level failed by its limit.
    bool Open(const std::string& name);
    static bool IsOpen(const Platform::Ref<Platform::GameObject>& popup) {
        return popup && popup->activeSelf();
    }

    void Awake() override;
    void OnDestroy() override;

  private:
    void CheckDailyReward();
    int dateSubscription_ = -1;
};

}  // namespace Toffola::Scripts::GUI

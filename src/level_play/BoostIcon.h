#pragma once

#include <memory>

#include "level_play/BoostIconBase.h"
#include "level_play/LevelScreenServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Toffola::Scripts::Level {

class LevelManager;

// A boost button: the stored count of its kind with a "+" (buy mark) when none is left, a lock
// mark while another boost is armed, and the tap that arms an in-play boost, ticks a pre-play
// boost for the next level, or opens the shop when none is owned.
class BoostIcon : public BoostIconBase {
  public:
    Platform::Ref<Platform::Text> countText;
    Platform::Ref<Platform::GameObject> lockMark;
    Platform::Ref<Platform::GameObject> indicator;
    Platform::Ref<Platform::GameObject> buyMark;
    // The check mark of a pre-play boost ticked for the next level.
    Platform::Ref<Platform::GameObject> checkMark;
    // Shown while this boost is the armed one.
    Platform::Ref<Platform::GameObject> armedMark;
    std::shared_ptr<LevelScreenServices> services = std::make_shared<LevelScreenServices>();

    // Pre-play kinds are ticked for the level start; the others are armed in play.
    static bool IsPrePlay(BoostType type);
    // How many items a ticked pre-play boost of `type` converts at the level start.
    static int PrePlayCount(BoostType type);

    int Count() const { return services->BoostCount(type); }
    bool Checked() const { return checked_; }
    // The tap (ActivateBoost).
    void ActivateBoost();
    void LockBoost() override;
    void UnLockBoost() override;
    void RefreshCount();
    // Shown unticked again (a fresh level popup); the counters are the popup's to reset.
    void Uncheck();

    void Start() override;
    void Update() override;

  private:
    void SetChecked(LevelManager* controller, bool checked);

    bool checked_ = false;
};

}  // namespace Toffola::Scripts::Level

#pragma once

#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/RewardWheel.h"

namespace Toffola::Scripts::GUI {

// The bonus wheel popup: the first spin of a 24-hour window is free, later ones cost the gems of
// `spinPrice`; the wheel is a rotating rigid body, driven for `stoptime` (plus up to 2 s), then
// left to slow down, and the segment standing highest is the reward.
class BonusSpin : public Platform::Behaviour {
  public:
    Platform::Ref<Platform::GameObject> wheel;
    bool spin = false;
    bool stopspin = false;
    Platform::Ref<Platform::GameObject> coins;
    std::vector<Platform::Ref<RewardWheel>> boosts;
    Platform::Ref<Platform::Rigidbody2D> rb;
    // Degrees per second while driven; negative (clockwise): only that is slowed.
    float velocity = -540;
    float stoptime = 2;
    Platform::Ref<Platform::GameObject> rewardWindow;
    Platform::Ref<Platform::Text> priceButton;
    std::vector<int> spinPrice{0, 10, 20};
    Platform::Ref<Platform::GameObject> closeButton;
    // The spin button ("Image/BuyPlay").
    Platform::Ref<Platform::Button> buyButton;
    std::function<void()> OnSpin;

    void BuyStartSpin();
    void StartSpin();
    // Decides and grants the reward of the segment standing highest; none with no segments.
    RewardWheel* CheckSpin();
    // The segment standing highest (of equal heights the one furthest right), or none.
    RewardWheel* HighestSegment() const;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

  private:
    Platform::Routine SpinRoutine();
    void SetTaps(const Platform::Ref<Platform::GameObject>& object, bool on);
};

}  // namespace Toffola::Scripts::GUI

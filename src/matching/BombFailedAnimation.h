#pragma once

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/routines/Routine.h"

namespace Toffola::Scripts::Items {

// The time bomb's lost-level animation: the bomb grows to 1.3 times its size while shaking ever
// harder, then its wave shows, the callback runs and the wave keeps growing.
class BombFailedAnimation : public Platform::Behaviour {
  public:
    static constexpr float kGrowTo = 1.3f;
    static constexpr float kShakeSeconds = 1.0f;
    static constexpr float kWaveSeconds = 1.0f;

    Platform::Ref<Platform::GameObject> wave;

    // `speed` scales how fast the bomb moves toward `destination` while it shakes.
    void BombFailed(Platform::Vector3 destination, float speed, std::function<void()> callback);

  private:
    Platform::Routine Run(Platform::Vector3 destination, float speed,
                          std::function<void()> callback);
};

}  // namespace Toffola::Scripts::Items

#pragma once

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace Toffola::Scripts::Level {

// The end-of-level trail: flies from the moves counter to an item and calls back on arrival,
// then removes itself. A target gone before arrival ends the flight where it was aimed.
class WinTrail : public Platform::Behaviour {
  public:
    static constexpr float kDuration = 0.4f;

    // Makes a trail from `templatePath` (a plain object when the template is missing) at `from`,
    // aimed at `target`; `arrived` runs when it gets there.
    static WinTrail* Launch(const std::string& templatePath, Platform::Vector3 from,
                            Platform::GameObject* target, std::function<void()> arrived);

    // The object the trail flies to (none once it is gone).
    Platform::GameObject* target() const { return target_.Get(); }

    void Update() override;

  private:
    Platform::Ref<Platform::GameObject> target_;
    Platform::Vector3 from_;
    Platform::Vector3 to_;
    float elapsed_ = 0.0f;
    std::function<void()> arrived_;
};

}  // namespace Toffola::Scripts::Level

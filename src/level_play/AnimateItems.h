#pragma once

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"
#include "platform/draw/Sprite.h"

namespace Toffola::Platform {
class GameObject;
}

namespace Toffola::Scripts::TargetScripts {

// A collect flight: a copy of a collected object's picture, drawn over the board on the "UI"
// sorting layer, flies to its target icon. x reaches the icon after 0.4 s; y after 0.5 s, by way
// of a key at 0.2 s lifted or dropped by a random amount, so that flights fan out. On landing it
// runs its callback and removes itself.
class AnimateItems : public Platform::Behaviour {
  public:
    static constexpr float kXDuration = 0.4f;
    static constexpr float kYDuration = 0.5f;
    static constexpr float kYKeyTime = 0.2f;

    Platform::Vector3 from;
    Platform::Vector3 to;
    float yKeyOffset = 0.0f;
    std::function<void()> callback;

    // Starts a flight of `sprite` (none allowed: an invisible flight still lands) from `start`
    // to `destination`; `landed` runs when it arrives. Returns the flight's object.
    static Platform::GameObject* Fly(Platform::SpritePtr sprite, Platform::Vector3 start,
                                     Platform::Vector3 destination, std::function<void()> landed);

    // The position `seconds` after the start of the flight.
    Platform::Vector3 PositionAt(float seconds) const;

    void Update() override;

  private:
    float elapsed_ = 0.0f;
    bool landed_ = false;
};

}  // namespace Toffola::Scripts::TargetScripts

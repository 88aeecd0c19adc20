#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace Toffola::Platform {
class Camera;
}

namespace Toffola::Scripts::MapScripts {

// The map's camera, on the camera object: follows pointer drags with a short glide after
// release; every position keeps the visible area (orthographic size × screen aspect) inside
// `Bounds` (centred on an axis where the area is larger than the bounds).
class MapCamera : public Platform::Behaviour {
  public:
    Platform::Rect Bounds;
    bool scrollingEnabled = true;
    // Seconds for the glide to lose most of its speed.
    float glide = 0.25f;

    void SetPosition(Platform::Vector2 position);
    Platform::Vector2 Clamp(Platform::Vector2 position) const;
    // The pointer moved this far (world units) since it went down: more than a tap.
    float dragDistance() const { return dragDistance_; }
    bool dragging() const { return dragging_; }

    void LateUpdate() override;

  private:
    Platform::Camera* Cam() const;
    bool dragging_ = false;
    Platform::Vector2 lastPointer_;
    Platform::Vector2 velocity_;
    float dragDistance_ = 0;
};

}  // namespace Toffola::Scripts::MapScripts

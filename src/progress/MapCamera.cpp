/*
 * Turns pointer input into camera movement once per frame, after the normal updates. A press
 * starts a drag, the drag moves the camera and measures a velocity, and the release lets that
 * velocity decay as a glide. All of these moves go through SetPosition, which clamps to the
 * bounds.
 */
#include "progress/MapCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace Toffola::Scripts::MapScripts {

using Platform::Input;
using Platform::Vector2;

Platform::Camera* MapCamera::Cam() const {
    return GetComponent<Platform::Camera>();
}

Vector2 MapCamera::Clamp(Vector2 p) const {
    const Platform::Camera* cam = Cam();
    // Bounds of zero width or height mean no limit, so the position passes unchanged.
    if (!cam || Bounds.width == 0 || Bounds.height == 0) return p;
    const float halfH = cam->orthographicSize;
    const float halfW = halfH * cam->aspect();
    auto axis = [](float v, float lo, float hi, float half) {
        // With bounds 0 to 10 and half 3, a value of 1 becomes 3; with half 6 the view is wider
        // than the bounds and the result is the centre, 5. This test also keeps std::clamp from
        // getting a low end above its high end.
        return hi - lo <= 2 * half ? (lo + hi) / 2 : std::clamp(v, lo + half, hi - half);
    };
    return {axis(p.x, Bounds.xMin(), Bounds.xMax(), halfW),
            axis(p.y, Bounds.yMin(), Bounds.yMax(), halfH)};
}

void MapCamera::SetPosition(Vector2 position) {
    const Vector2 at = Clamp(position);
    transform()->SetPosition({at.x, at.y, transform()->position().z});
}

void MapCamera::LateUpdate() {
    const Platform::Camera* cam = Cam();
    if (!cam) return;
    const auto world = [cam](Platform::Vector3 screen) {
        const auto w = cam->ScreenToWorldPoint(screen);
        return Vector2{w.x, w.y};
    };
    const Vector2 here{transform()->position().x, transform()->position().y};
    if (scrollingEnabled && Input::GetMouseButtonDown(0) &&
        !Platform::EventSystem::IsPointerOverUI()) {
        dragging_ = true;
        dragDistance_ = 0;
        velocity_ = {};
        lastPointer_ = world(Input::mousePosition());
    } else if (dragging_ && Input::GetMouseButton(0)) {
        // The pointer keeps its place on the map: the camera moves against the drag.
        const Vector2 pointer = world(Input::mousePosition());
        const Vector2 moved = pointer - lastPointer_;
        dragDistance_ += moved.magnitude();
        const float dt = std::max(Platform::Time::unscaledDeltaTime(), 1e-4f);
        // The sign is reversed because the camera travels against the pointer; the floor on dt
        // avoids dividing by zero.
        velocity_ = moved * (-1.0f / dt);
        SetPosition(here - moved);
        // Read again after the move: the same screen point now lies elsewhere in the world, and
        // the old value would count the camera's own shift as pointer movement.
        lastPointer_ = world(Input::mousePosition());
    } else {
        dragging_ = false;
        if (velocity_.sqrMagnitude() > 1e-4f) {
            const float dt = Platform::Time::unscaledDeltaTime();
            SetPosition(here + velocity_ * dt);
            // After `glide` seconds the factor is exp(-3), so about 5% of the speed is left.
            velocity_ = velocity_ * std::exp(-dt / std::max(glide, 1e-3f) * 3);
        } else {
            // Clamps at rest too, so changed bounds or aspect take effect without a drag.
            SetPosition(here);
        }
    }
}

}  // namespace Toffola::Scripts::MapScripts

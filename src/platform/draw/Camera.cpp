/*
 * Maps between world units and window pixels for a view centred on the camera's transform, with
 * one scale for both axes. The screen size is read from the current engine's renderer at each
 * call, so the conversions follow a resize with no stored state.
 */
#include "platform/draw/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/IRenderer.h"
#include "platform/core/Transform.h"
#include "platform/draw/DrawSystem.h"

namespace Toffola::Platform {

int Camera::ScreenWidth() {
    Engine* engine = Engine::Current();
    return engine != nullptr ? std::max(1, engine->renderer().screenWidth()) : 720;
}

int Camera::ScreenHeight() {
    Engine* engine = Engine::Current();
    return engine != nullptr ? std::max(1, engine->renderer().screenHeight()) : 1280;
}

Camera* Camera::main() {
    DrawSystem* system = DrawSystem::Instance;
    return system != nullptr ? system->mainCamera() : nullptr;
}

float Camera::aspect() const {
    return static_cast<float>(ScreenWidth()) / ScreenHeight();
}

// A window 1280 pixels high with orthographicSize 5 gives 1280 / 10 = 128 pixels per unit. The
// 1e-3 floor keeps a zero or negative size from reaching the division.
float Camera::pixelsPerUnit() const {
    return ScreenHeight() / (2.0f * std::max(orthographicSize, 1e-3f));
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 eye = transform()->position();
    float ppu = pixelsPerUnit();
    return {(world.x - eye.x) * ppu + ScreenWidth() / 2.0f,
            (world.y - eye.y) * ppu + ScreenHeight() / 2.0f, world.z - eye.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Vector3 eye = transform()->position();
    float ppu = pixelsPerUnit();
    return {(screen.x - ScreenWidth() / 2.0f) / ppu + eye.x,
            (screen.y - ScreenHeight() / 2.0f) / ppu + eye.y, eye.z};
}

void Camera::OnEnable() {
    if (DrawSystem* system = DrawSystem::Get()) system->Register(this);
}

void Camera::OnDisable() {
    // Instance rather than Get(), which could create a draw system only to unregister from it.
    if (DrawSystem* system = DrawSystem::Instance) system->Unregister(this);
}

}  // namespace Toffola::Platform

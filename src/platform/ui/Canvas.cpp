/*
 * Computes the canvas scale and keeps the canvas registered with the draw system while it is
 * enabled.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/draw/DrawSystem.h"

namespace Toffola::Platform {

float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
    // The lower bounds avoid division by zero and a vanishing scale. With 720x1280 as reference,
    // 1080x1920 gives 1.5 and 1920x1080 gives about 0.84.
    float sx = screenWidth / std::max(1.0f, referenceResolution.x);
    float sy = screenHeight / std::max(1.0f, referenceResolution.y);
    return std::max(0.05f, std::min(sx, sy));
}

void Canvas::OnEnable() {
    if (DrawSystem* system = DrawSystem::Get()) system->Register(this);
}

void Canvas::OnDisable() {
    if (DrawSystem* system = DrawSystem::Instance) system->Unregister(this);
}

}  // namespace Toffola::Platform

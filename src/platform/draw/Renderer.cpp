/*
 * Registers renderers with the draw system while they are enabled and converts world points to
 * window pixels through the context's camera, which must be set first.
 */
#include "platform/draw/Renderer.h"

#include "platform/draw/Camera.h"
#include "platform/draw/DrawSystem.h"

namespace Toffola::Platform {

Vector2 DrawContext::ToWindow(Vector2 world) const {
    Vector3 screen = camera->WorldToScreenPoint(world);
    // Screen y counts from the bottom, window y from the top: with a height of 600, 150 becomes
    // 450.
    return {screen.x, static_cast<float>(screenHeight) - screen.y};
}

float DrawContext::pixelsPerUnit() const {
    return camera->pixelsPerUnit();
}

int Renderer::SortingLayerIndex(const std::string& name) {
    for (int i = 0; i < static_cast<int>(std::size(kSortingLayers)); ++i)
        if (name == kSortingLayers[i]) return i;
    return 0;
}

void Renderer::SetSortingLayerName(const std::string& name) {
    sortingLayerName_ = name;
    // Cached with the name so that drawing needs no string comparison.
    sortingLayer_ = SortingLayerIndex(name);
}

void Renderer::OnEnable() {
    if (DrawSystem* system = DrawSystem::Get()) system->Register(this);
}

void Renderer::OnDisable() {
    if (DrawSystem* system = DrawSystem::Instance) system->Unregister(this);
}

}  // namespace Toffola::Platform

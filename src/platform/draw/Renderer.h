#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/draw/DrawList.h"

namespace Toffola::Platform {

class Camera;

// What a world renderer needs to put itself on the screen.
struct DrawContext {
    const Camera* camera = nullptr;
    int screenWidth = 0;
    int screenHeight = 0;
    DrawList* out = nullptr;
    // A world point in window pixels (top-left origin).
    Vector2 ToWindow(Vector2 world) const;
    // Window pixels per world unit.
    float pixelsPerUnit() const;
};

// Base of everything drawn in the world (sprites, lines, particles): a sorting layer and an
// order within it. Layers draw in the order "Default", "Item mask", "ItemMask", "Item", "UI";
// an unknown layer name draws as "Default". Equal layer and order keep the order in which the
// renderers were enabled.
class Renderer : public Behaviour {
  public:
    static constexpr const char* kSortingLayers[] = {"Default", "Item mask", "ItemMask", "Item",
                                                     "UI"};
    static int SortingLayerIndex(const std::string& name);

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(const std::string& name);
    int sortingLayerID() const { return sortingLayer_; }
    int sortingOrder = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Appends this renderer's commands to the list.
    virtual void Emit(const DrawContext& context) const = 0;

  private:
    std::string sortingLayerName_ = "Default";
    int sortingLayer_ = 0;
};

}  // namespace Toffola::Platform

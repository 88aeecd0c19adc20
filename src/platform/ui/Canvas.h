#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Vector2.h"

namespace Toffola::Platform {

// The root of a screen-space UI ("Canvas", "CanvasGlobal", "CanvasScore", ...). Its children
// are laid out in canvas units: the screen is scaled so that the reference resolution fits
// (the smaller of the two ratios), and the canvas box is the whole screen in those units, so
// anchored elements follow the window in portrait and landscape. Canvases draw over the world,
// in order of `sortingOrder`. A world-space canvas ("CanvasScore" for the floating scores)
// instead lays its children out in its object's local units where the main camera sees them;
// its box is its RectTransform's size around its pivot, and it draws below the screen's.
class Canvas : public Behaviour {
  public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    Vector2 referenceResolution{720, 1280};

    // Screen pixels per canvas unit for a screen of that size (screen-space canvases).
    float ScaleFactor(int screenWidth, int screenHeight) const;
    float scaleFactor() const { return lastScale_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class DrawSystem;
    float lastScale_ = 1;
};

}  // namespace Toffola::Platform

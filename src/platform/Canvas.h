#pragma once

#include "platform/Behaviour.h"
#include "platform/Vector2.h"

namespace Toffola::Platform {

// The root of a screen-space UI ("Canvas", "CanvasGlobal", "CanvasScore", ...). Its children
// are laid out in canvas units: the screen is scaled so that the reference resolution fits
// (the smaller of the two ratios), and the canvas box is the whole screen in those units, so
// anchored elements follow the window in portrait and landscape. Canvases draw over the world,
// in order of `sortingOrder`.
class Canvas : public Behaviour {
  public:
    int sortingOrder = 0;
    Vector2 referenceResolution{720, 1280};

    // Screen pixels per canvas unit for a screen of that size.
    float ScaleFactor(int screenWidth, int screenHeight) const;
    float scaleFactor() const { return lastScale_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class DrawSystem;
    float lastScale_ = 1;
};

}  // namespace Toffola::Platform

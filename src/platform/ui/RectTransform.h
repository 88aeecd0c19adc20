#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"

namespace Toffola::Platform {

// Places a UI object inside its parent's box: `anchorMin`/`anchorMax` are fractions of the
// parent's box, `sizeDelta` is added to the anchored size, and the anchored position (the
// object's local position, so tweens move UI as they move anything) places the pivot relative
// to the anchors. Units are canvas units (see Canvas). The box on the screen is set by the last
// layout pass.
class RectTransform : public Behaviour {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // Fills the parent, inset by `inset` canvas units on every side.
    void Stretch(float inset = 0);
    // Anchors and pivot at one point of the parent (0..1 each), with a fixed size.
    void Anchor(Vector2 point, Vector2 size, Vector2 position = {0, 0});

    // Screen box (pixels, bottom-left origin) from the last layout; empty before one.
    Rect screenRect() const { return screen_; }
    Vector2 screenCenter() const { return screen_.center(); }
    // Size in canvas units from the last layout.
    Vector2 size() const { return size_; }
    bool laidOut() const { return laidOut_; }
    bool ContainsScreenPoint(Vector2 p) const { return laidOut_ && screen_.Contains(p); }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class DrawSystem;
    Rect screen_;
    Vector2 size_;
    bool laidOut_ = false;
};

}  // namespace Toffola::Platform

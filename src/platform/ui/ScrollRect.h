#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

namespace Toffola::Platform {

class RectTransform;

// A scrolling list: its own box is the viewport (children show only inside it) and dragging
// the pointer moves `content`, kept so that it never leaves a gap at either end.
class ScrollRect : public Behaviour {
  public:
    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;

    // 1 shows the top (or left) end, 0 the bottom (or right) end.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    // Moves the content by a drag of `canvasDelta` canvas units.
    void Scroll(Vector2 canvasDelta);

    void OnEnable() override;
    void OnDisable() override;

  private:
    // How far the content may move up (vertical) from its top-aligned place.
    float VerticalRange() const;
};

}  // namespace Toffola::Platform

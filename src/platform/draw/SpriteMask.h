#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Rect.h"

namespace Toffola::Platform {

// The visible area of a field: sprites on the "Item mask" sorting layer below this object show
// only inside it. `area` is in the object's local units; the mask follows the object's position
// and scale (not its rotation).
class SpriteMask : public Behaviour {
  public:
    Rect area{-0.5f, -0.5f, 1.0f, 1.0f};
    // The area in world units.
    Rect worldArea() const;
};

}  // namespace Toffola::Platform

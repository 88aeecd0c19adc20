#pragma once

#include "platform/physics/Collider2D.h"

namespace Toffola::Platform {

// A circle; its radius grows with the larger of the object's world x and y scale.
class CircleCollider2D final : public Collider2D {
  public:
    ShapeValue<float> radius{*this, 0.5f};

  protected:
    void FillShape(ColliderShape2D& shape, Vector2 worldScale) const override;
};

}  // namespace Toffola::Platform

#pragma once

#include "platform/physics/Collider2D.h"

namespace Toffola::Platform {

// A rectangle turned with its object; its size is scaled by the object's world scale.
class BoxCollider2D final : public Collider2D {
  public:
    ShapeValue<Vector2> size{*this, {1.0f, 1.0f}};

  protected:
    void FillShape(ColliderShape2D& shape, Vector2 worldScale) const override;
};

}  // namespace Toffola::Platform

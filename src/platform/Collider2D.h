#pragma once

#include <memory>

#include "platform/Behaviour.h"
#include "platform/ColliderShape2D.h"
#include "platform/Vector2.h"

namespace Toffola::Platform {

class Physics2DWorld;
class Rigidbody2D;

// Base of the 2D colliders. A collider takes part in queries and contacts while it is active
// and enabled, on its object's layer. Its shape follows its transform: position, rotation and
// world scale.
class Collider2D : public Behaviour {
  public:
    ~Collider2D() override;

    // Local offset of the shape's centre from the object's origin.
    Vector2 offset;
    // Reports contacts as triggers (see Collider2DContactListener).
    bool isTrigger = false;

    // The rigid body on this object or the nearest active ancestor; null when none.
    Rigidbody2D* attachedRigidbody() const;
    // Taking part in queries now.
    bool registered() const { return registryIndex_ >= 0; }

    ColliderShape2D WorldShape() const;
    bool OverlapPoint(Vector2 point) const { return WorldShape().Contains(point); }
    // Depth of the object (its world z), which orders overlapping colliders.
    float depth() const { return depth_; }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    Collider2D() = default;
    // The shape in the object's local frame scaled by its world scale; center filled by the
    // caller.
    virtual void FillShape(ColliderShape2D& shape, Vector2 worldScale) const = 0;

  private:
    friend class Physics2DWorld;

    std::weak_ptr<Physics2DWorld> world_;
    int registryIndex_ = -1;
    mutable float depth_ = 0.0f;
};

}  // namespace Toffola::Platform

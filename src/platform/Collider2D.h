#pragma once

#include <cstdint>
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

    // The world frame of a parent object: world = m · local + t (z: zScale · z + t.z), with
    // the summed rotation and multiplied scale of the chain. Queries keep one across a scan, so
    // siblings (the items of a field) walk their common ancestors once.
    struct ParentFrame {
        const GameObject* parent = nullptr;
        bool valid = false;
        float m00 = 1.0f, m01 = 0.0f, m10 = 0.0f, m11 = 1.0f;
        Vector3 t;
        float zScale = 1.0f;
        float rotation = 0.0f;
        Vector2 scale{1.0f, 1.0f};
    };

    ColliderShape2D WorldShape() const;
    // The same, reusing `frame` when it holds this object's parent (and refilling it if not).
    ColliderShape2D WorldShape(ParentFrame& frame) const;
    bool OverlapPoint(Vector2 point) const { return WorldShape().Contains(point); }
    // Depth (world z) of the object as of the last query that looked at it; it orders
    // overlapping colliders.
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

    // The placement part of the last world shape (all but what FillShape adds), kept while the
    // transform's world version and the offset stay as they were.
    struct Placement {
        std::uint64_t version = 0;
        Vector2 offset;
        ColliderShape2D shape;
        Vector2 worldScale;
    };

    std::weak_ptr<Physics2DWorld> world_;
    mutable Placement placement_;
    int registryIndex_ = -1;
    mutable float depth_ = 0.0f;
};

}  // namespace Toffola::Platform

#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/TransformListener.h"
#include "platform/core/Vector2.h"
#include "platform/physics/ColliderShape2D.h"

namespace Toffola::Platform {

class Physics2DWorld;
class Rigidbody2D;

// Base of the 2D colliders. A collider takes part in queries and contacts while it is active
// and enabled, on its object's layer. Its shape follows its transform: position, rotation and
// world scale.
class Collider2D : public Behaviour, public TransformListener {
  public:
    // A value of the collider's shape: reads as a T; assigning one tells the physics world,
    // whose grid places the collider by its shape.
    template <class T>
    class ShapeValue {
      public:
        ShapeValue(Collider2D& owner, T value) : owner_(&owner), value_(value) {}
        ShapeValue(const ShapeValue&) = delete;
        ShapeValue& operator=(const ShapeValue& other) { return *this = other.value_; }
        ShapeValue& operator=(const T& value) {
            value_ = value;
            owner_->PlacementChanged();
            return *this;
        }
        operator const T&() const { return value_; }  // NOLINT: reads as the value
        const T& get() const { return value_; }

      private:
        Collider2D* owner_;
        T value_;
    };

    ~Collider2D() override;

    // Local offset of the shape's centre from the object's origin.
    ShapeValue<Vector2> offset{*this, {}};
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

    // Its transform, an ancestor's or a shape value changed: the world places it again.
    void PlacementChanged() final;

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
    // Its place in the world's grid: the cells it was put in (or the wide list), whether it
    // waits to be placed again, and the last query that looked at it.
    struct GridPlace {
        bool placed = false;
        bool wide = false;
        bool dirty = false;
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        std::uint32_t seenBy = 0;
    };
    mutable GridPlace grid_;
};

}  // namespace Toffola::Platform

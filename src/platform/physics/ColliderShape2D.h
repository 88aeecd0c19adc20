#pragma once

#include "platform/core/Vector2.h"

namespace Toffola::Platform {

// A collider's shape in world space: a circle, or a box (rectangle) with its own axes.
struct ColliderShape2D {
    enum class Type { Circle, Box };

    Type type = Type::Circle;
    Vector2 center;
    float radius = 0.0f;  // circle
    Vector2 halfSize;     // box, along its axes
    Vector2 axisX{1.0f, 0.0f};
    Vector2 axisY{0.0f, 1.0f};

    // A radius about the centre that holds the whole shape.
    float BoundingRadius() const;
    // Points on the edge count as inside.
    bool Contains(Vector2 point) const;
    bool OverlapsCircle(Vector2 circleCenter, float circleRadius) const;
    bool Overlaps(const ColliderShape2D& other) const;
    // Where a ray from `origin` along the unit vector `direction` first meets the shape, within
    // maxDistance: the distance along the ray and the surface normal there. A ray that starts
    // inside meets it at distance 0 with the normal against the direction.
    bool Raycast(Vector2 origin, Vector2 direction, float maxDistance, float& distance,
                 Vector2& normal) const;

  private:
    // The box's corners' extent along an axis: half the projected width.
    float ProjectedRadius(Vector2 axis) const;
    Vector2 ToLocal(Vector2 world) const;
};

}  // namespace Toffola::Platform

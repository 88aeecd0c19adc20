/*
 * Answers containment, overlap and ray questions for circles and turned boxes in world space.
 * Point, circle and ray tests on a box first move into its own axes, where it is a plain symmetric
 * range on x and y; that needs axisX and axisY to be perpendicular unit vectors and halfSize not
 * to be negative. Overlaps hands a pair with a circle in it to OverlapsCircle and tests two boxes
 * by projection, while Raycast starts with Contains.
 */
#include "platform/physics/ColliderShape2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Toffola::Platform {
namespace {

// Added to squared distances for circles but to plain lengths in the box tests: a circle of radius
// 0 still holds points up to 0.001 away.
constexpr float kSlack = 1e-6f;

}  // namespace

Vector2 ColliderShape2D::ToLocal(Vector2 world) const {
    const Vector2 d = world - center;
    return {Vector2::Dot(d, axisX), Vector2::Dot(d, axisY)};
}

float ColliderShape2D::ProjectedRadius(Vector2 axis) const {
    if (type == Type::Circle) return radius;
    // For halves (1, 1) and an axis at 45 degrees this is 0.707 + 0.707, about 1.414, the reach of
    // a corner.
    return halfSize.x * std::fabs(Vector2::Dot(axisX, axis)) +
           halfSize.y * std::fabs(Vector2::Dot(axisY, axis));
}

float ColliderShape2D::BoundingRadius() const {
    // A box's corners lie within |h.x| + |h.y| of its centre (its axes are unit vectors).
    return type == Type::Circle ? std::fabs(radius) : std::fabs(halfSize.x) + std::fabs(halfSize.y);
}

bool ColliderShape2D::Contains(Vector2 point) const {
    if (type == Type::Circle) return (point - center).sqrMagnitude() <= radius * radius + kSlack;
    const Vector2 p = ToLocal(point);
    return std::fabs(p.x) <= halfSize.x + kSlack && std::fabs(p.y) <= halfSize.y + kSlack;
}

bool ColliderShape2D::OverlapsCircle(Vector2 circleCenter, float circleRadius) const {
    if (type == Type::Circle) {
        const float r = radius + circleRadius;
        return (circleCenter - center).sqrMagnitude() <= r * r + kSlack;
    }
    const Vector2 p = ToLocal(circleCenter);
    // A centre inside the box is its own nearest point, so the distance is 0 and the two overlap.
    const Vector2 nearest{std::clamp(p.x, -halfSize.x, halfSize.x),
                          std::clamp(p.y, -halfSize.y, halfSize.y)};
    return (p - nearest).sqrMagnitude() <= circleRadius * circleRadius + kSlack;
}

bool ColliderShape2D::Overlaps(const ColliderShape2D& other) const {
    if (other.type == Type::Circle) return OverlapsCircle(other.center, other.radius);
    if (type == Type::Circle) return other.OverlapsCircle(center, radius);
    // Two boxes: separated when some edge axis of either keeps their projections apart.
    const Vector2 d = other.center - center;
    // Opposite edges are parallel, so two axes from each box are enough.
    for (Vector2 axis : {axisX, axisY, other.axisX, other.axisY}) {
        const float gap =
            std::fabs(Vector2::Dot(d, axis)) - ProjectedRadius(axis) - other.ProjectedRadius(axis);
        if (gap > kSlack) return false;
    }
    return true;
}

bool ColliderShape2D::Raycast(Vector2 origin, Vector2 direction, float maxDistance, float& distance,
                              Vector2& normal) const {
    if (Contains(origin)) {
        distance = 0.0f;
        normal = -direction;
        return true;
    }
    if (type == Type::Circle) {
        // |origin + t·direction − center| = radius, the smaller root.
        const Vector2 m = origin - center;
        const float b = Vector2::Dot(m, direction);
        const float c = m.sqrMagnitude() - radius * radius;
        const float disc = b * b - c;
        // The origin is outside here, so b > 0 means the ray leads away from the circle; a
        // negative disc means its line passes by.
        if (b > 0.0f || disc < 0.0f) return false;
        // From (-3, 0) along (1, 0) at a unit circle about the origin: b = -3, c = 8, disc = 1 and
        // t = 2.
        const float t = -b - std::sqrt(disc);
        if (t > maxDistance) return false;
        distance = std::max(0.0f, t);
        normal = (origin + direction * distance - center).normalized();
        return true;
    }
    // A box: the slabs of its two axes, in its own frame.
    const Vector2 o = ToLocal(origin);
    const Vector2 dir{Vector2::Dot(direction, axisX), Vector2::Dot(direction, axisY)};
    float enter = 0.0f;
    float exit = maxDistance;
    int enterAxis = -1;
    float enterSign = 0.0f;
    const float origins[2] = {o.x, o.y};
    const float dirs[2] = {dir.x, dir.y};
    const float halves[2] = {halfSize.x, halfSize.y};
    for (int a = 0; a < 2; ++a) {
        // A ray parallel to this slab never crosses its faces: it misses if it starts outside,
        // otherwise the slab sets no limit. This also avoids dividing by zero.
        if (std::fabs(dirs[a]) < 1e-12f) {
            if (std::fabs(origins[a]) > halves[a]) return false;
            continue;
        }
        float t1 = (-halves[a] - origins[a]) / dirs[a];
        float t2 = (halves[a] - origins[a]) / dirs[a];
        float sign = -1.0f;  // entering through the negative face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        // The slab entered last decides the hit and its normal; the ray must enter both before it
        // leaves either.
        if (t1 > enter) {
            enter = t1;
            enterAxis = a;
            enterSign = sign;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    if (enterAxis < 0) return false;
    distance = enter;
    normal = (enterAxis == 0 ? axisX : axisY) * enterSign;
    return true;
}

}  // namespace Toffola::Platform

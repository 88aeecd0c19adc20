/*
 * Keeps a collider enlisted in the physics world while it is enabled and works out its world shape
 * from the transform chain. The base class supplies centre, axes and depth, and the derived
 * collider adds its own form in FillShape.
 */
#include "platform/Collider2D.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Physics2DWorld.h"
#include "platform/Rigidbody2D.h"
#include "platform/Transform.h"

namespace Toffola::Platform {

Collider2D::~Collider2D() {
    // OnDisable may already have delisted this collider, so Delist has to accept a second call.
    // The derived part is gone by now, so FillShape can no longer be used.
    Physics2DWorld::Delist(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody2D>();
}

ColliderShape2D Collider2D::WorldShape() const {
    // One walk up the chain for position, rotation and scale together (as TransformPoint,
    // rotation and lossyScale would give them one by one).
    Vector3 p{offset.x, offset.y, 0.0f};
    float rotation = 0.0f;
    Vector2 scale{1.0f, 1.0f};
    // Each level applies scale, then rotation, then position, from the object up to the root.
    // Offset (1, 0) with scale 2, rotation 90 and position (5, 0) becomes (2, 0), then (0, 2),
    // then (5, 2).
    for (const GameObject* g = gameObject(); g; g = g->parent()) {
        const Transform* t = g->transform();
        const Vector3 s = t->localScale();
        p = {p.x * s.x, p.y * s.y, p.z * s.z};
        if (const float r = t->localRotation(); r != 0.0f) {
            const float c = std::cos(r * Mathf::Deg2Rad);
            const float sn = std::sin(r * Mathf::Deg2Rad);
            p = {p.x * c - p.y * sn, p.x * sn + p.y * c, p.z};
            rotation += r;
        }
        p += t->localPosition();
        // Scales multiply axis by axis, without regard to the rotations between the levels.
        scale = {scale.x * s.x, scale.y * s.y};
    }
    ColliderShape2D shape;
    shape.center = p;
    // Written even though the method is const: depth() returns what the last call left here.
    depth_ = p.z;
    if (rotation != 0.0f) {
        const float c = std::cos(rotation * Mathf::Deg2Rad);
        const float sn = std::sin(rotation * Mathf::Deg2Rad);
        shape.axisX = {c, sn};
        shape.axisY = {-sn, c};
    }
    FillShape(shape, scale);
    return shape;
}

void Collider2D::OnEnable() {
    Physics2DWorld::Enlist(*this);
}

void Collider2D::OnDisable() {
    Physics2DWorld::Delist(*this);
}

}  // namespace Toffola::Platform

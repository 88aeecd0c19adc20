/*
 * Works out where a collider lies in the world and keeps the physics world informed of it.
 * WorldShape composes the ancestors' transforms, applies the object's own transform and the
 * offset, and caches that placement; the derived class's FillShape then adds the radius or size.
 * Enabling enlists the collider, disabling or destroying it delists it, and a placement change in
 * between is passed on to the world.
 */
#include "platform/physics/Collider2D.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace Toffola::Platform {

Collider2D::~Collider2D() {
    Physics2DWorld::Delist(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody2D>();
}

namespace {

struct Turn {
    float c = 1.0f;
    float s = 0.0f;
};

Turn TurnOf(float degrees) {
    if (degrees == 0.0f) return {};
    return {std::cos(degrees * Mathf::Deg2Rad), std::sin(degrees * Mathf::Deg2Rad)};
}

// Composes the frame of `g` and its ancestors: the same order as Transform::TransformPoint
// (scale, then rotation, then translation, innermost first).
void FillFrame(Collider2D::ParentFrame& f, const GameObject* g) {
    f = {};
    f.parent = g;
    // A null parent is a legitimate key with the identity frame, so valid is what tells a filled
    // frame from a fresh one.
    f.valid = true;
    for (; g; g = g->parent()) {
        const Transform* tr = g->transform();
        const Vector3 s = tr->localScale();
        const float r = tr->localRotation();
        const Turn turn = TurnOf(r);
        // A = R · diag(s); frame ← A ∘ frame.
        const float a00 = turn.c * s.x, a01 = -turn.s * s.y, a10 = turn.s * s.x, a11 = turn.c * s.y;
        const Vector3 p = tr->localPosition();
        // The right side is built in full from the old f before it is assigned, so its entries can
        // read the previous values.
        f = {f.parent,
             true,
             a00 * f.m00 + a01 * f.m10,
             a00 * f.m01 + a01 * f.m11,
             a10 * f.m00 + a11 * f.m10,
             a10 * f.m01 + a11 * f.m11,
             {a00 * f.t.x + a01 * f.t.y + p.x, a10 * f.t.x + a11 * f.t.y + p.y, s.z * f.t.z + p.z},
             s.z * f.zScale,
             f.rotation + r,
             {f.scale.x * s.x, f.scale.y * s.y}};
    }
}

}  // namespace

ColliderShape2D Collider2D::WorldShape() const {
    ParentFrame frame;
    return WorldShape(frame);
}

ColliderShape2D Collider2D::WorldShape(ParentFrame& frame) const {
    const GameObject* go = gameObject();
    const Transform* tr = go->transform();
    Placement& cached = placement_;
    const Vector2 local = offset.get();
    // Relies on worldVersion changing when an ancestor moves as well, since the cached shape
    // includes the whole chain.
    if (cached.version != tr->worldVersion() || cached.offset.x != local.x ||
        cached.offset.y != local.y) {
        // Only the parent pointer is compared, so a caller must not keep a frame across a change
        // to that chain's transforms.
        if (!frame.valid || frame.parent != go->parent()) FillFrame(frame, go->parent());
        const Vector3 s = tr->localScale();
        const float r = tr->localRotation();
        const Turn turn = TurnOf(r);
        const Vector3 lp = tr->localPosition();
        // The offset in the parent's frame, then in the world.
        const float x = local.x * s.x;
        const float y = local.y * s.y;
        // Offset (1, 0) at scale 2, turned 90 degrees, on an object at (5, 0) gives (5, 2).
        const Vector2 inParent{turn.c * x - turn.s * y + lp.x, turn.s * x + turn.c * y + lp.y};
        ColliderShape2D shape;
        shape.center = {frame.m00 * inParent.x + frame.m01 * inParent.y + frame.t.x,
                        frame.m10 * inParent.x + frame.m11 * inParent.y + frame.t.y};
        depth_ = frame.zScale * lp.z + frame.t.z;
        if (const float rotation = frame.rotation + r; rotation != 0.0f) {
            const Turn axes = TurnOf(rotation);
            shape.axisX = {axes.c, axes.s};
            shape.axisY = {-axes.s, axes.c};
        }
        cached = {tr->worldVersion(), local, shape, {frame.scale.x * s.x, frame.scale.y * s.y}};
    }
    ColliderShape2D shape = cached.shape;
    // Radius and size are plain fields: the collider's own part is filled on every call.
    FillShape(shape, cached.worldScale);
    return shape;
}

void Collider2D::PlacementChanged() {
    // A collider that is not enlisted has no place to update; the weak pointer covers a world that
    // is already gone.
    if (registryIndex_ < 0) return;
    if (std::shared_ptr<Physics2DWorld> world = world_.lock()) world->MarkMoved(*this);
}

void Collider2D::OnEnable() {
    Physics2DWorld::Enlist(*this);
}

void Collider2D::OnDisable() {
    Physics2DWorld::Delist(*this);
}

}  // namespace Toffola::Platform

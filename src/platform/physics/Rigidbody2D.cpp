/*
 * Integrates velocities straight into the object's transform, which holds the only copy of
 * position and rotation. Enabling enlists the body in the physics world, whose step then drives
 * it; disabling or destruction delists it.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/core/Transform.h"
#include "platform/physics/Physics2DWorld.h"

namespace Toffola::Platform {

Rigidbody2D::~Rigidbody2D() {
    // Harmless after OnDisable, since Delist ignores an unregistered body.
    Physics2DWorld::Delist(*this);
}

float Rigidbody2D::rotation() const {
    return transform()->rotation();
}

Vector2 Rigidbody2D::position() const {
    return transform()->position();
}

void Rigidbody2D::MoveRotation(float degrees) {
    transform()->SetRotation(degrees);
}

void Rigidbody2D::MovePosition(Vector2 p) {
    Transform* t = transform();
    // Depth is kept, as overlap queries sort by it.
    t->SetPosition({p.x, p.y, t->position().z});
}

void Rigidbody2D::Step(float dt) {
    if (bodyType == RigidbodyType2D::Static) return;
    if (bodyType == RigidbodyType2D::Dynamic) {
        // Damping before integration, so a step both slows the body and turns it.
        if (angularDrag > 0.0f) angularVelocity /= 1.0f + dt * angularDrag;
        // With drag 0.5 and dt 0.02, a speed of 10 becomes 10 / 1.01, about 9.9.
        if (drag > 0.0f) velocity /= 1.0f + dt * drag;
    }
    Transform* t = transform();
    if (angularVelocity != 0.0f) t->SetRotation(t->rotation() + angularVelocity * dt);
    if (velocity.sqrMagnitude() > 0.0f) {
        const Vector3 p = t->position();
        t->SetPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
    }
}

void Rigidbody2D::OnEnable() {
    Physics2DWorld::Enlist(*this);
}

void Rigidbody2D::OnDisable() {
    Physics2DWorld::Delist(*this);
}

}  // namespace Toffola::Platform

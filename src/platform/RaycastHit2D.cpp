/*
 * Reaches a hit's transform and rigid body through its collider; a hit without one gives null for
 * both.
 */
#include "platform/RaycastHit2D.h"

#include "platform/Collider2D.h"
#include "platform/Transform.h"

namespace Toffola::Platform {

Transform* RaycastHit2D::transform() const {
    return collider ? collider->transform() : nullptr;
}

Rigidbody2D* RaycastHit2D::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

}  // namespace Toffola::Platform

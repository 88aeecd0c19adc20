/*
 * Looks up the transform and body through the hit collider on demand, giving null for an empty
 * hit.
 */
#include "platform/physics/RaycastHit2D.h"

#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"

namespace Toffola::Platform {

Transform* RaycastHit2D::transform() const {
    return collider ? collider->transform() : nullptr;
}

Rigidbody2D* RaycastHit2D::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

}  // namespace Toffola::Platform

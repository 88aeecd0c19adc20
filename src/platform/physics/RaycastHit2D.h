#pragma once

#include "platform/core/Vector2.h"

namespace Toffola::Platform {

class Collider2D;
class Rigidbody2D;
class Transform;

// One hit of a ray or line cast; empty (false) when nothing was hit. The collider pointer is
// valid for the current call only.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    // Along the ray from its origin; `fraction` is the same as a share of the cast's length.
    float distance = 0.0f;
    float fraction = 0.0f;

    explicit operator bool() const { return collider != nullptr; }
    Transform* transform() const;
    Rigidbody2D* rigidbody() const;
};

}  // namespace Toffola::Platform

/*
 * Scales the radius into a world-space circle, ignoring signs: 0.5 at scale (2, -3) gives 1.5.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace Toffola::Platform {

void CircleCollider2D::FillShape(ColliderShape2D& shape, Vector2 worldScale) const {
    shape.type = ColliderShape2D::Type::Circle;
    shape.radius =
        std::fabs(radius.get()) * std::max(std::fabs(worldScale.x), std::fabs(worldScale.y));
}

}  // namespace Toffola::Platform

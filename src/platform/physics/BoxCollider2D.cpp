/*
 * Turns the size into half extents, kept positive under a mirroring scale: 2 at scale -3 gives 3.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

namespace Toffola::Platform {

void BoxCollider2D::FillShape(ColliderShape2D& shape, Vector2 worldScale) const {
    shape.type = ColliderShape2D::Type::Box;
    shape.halfSize = {std::fabs(size.get().x * worldScale.x) * 0.5f,
                      std::fabs(size.get().y * worldScale.y) * 0.5f};
}

}  // namespace Toffola::Platform

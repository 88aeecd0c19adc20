/*
 * Transforms two opposite corners of the local area and sorts their coordinates, so a negative
 * scale still yields a proper rectangle.
 */
#include "platform/draw/SpriteMask.h"

#include "platform/core/Transform.h"

namespace Toffola::Platform {

Rect SpriteMask::worldArea() const {
    Vector3 a = transform()->TransformPoint({area.xMin(), area.yMin(), 0});
    Vector3 b = transform()->TransformPoint({area.xMax(), area.yMax(), 0});
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                            std::max(a.y, b.y));
}

}  // namespace Toffola::Platform

/*
 * Places a text picture in its command's box by horizontal and vertical alignment.
 */
#include "platform/draw/DrawGeometry.h"

namespace Toffola::Platform {

Vector2 DrawGeometry::TextOrigin(const DrawCommand& cmd, float width, float height) {
    const Rect& r = cmd.rect;
    const float x = cmd.style.align == TextAlign::Left     ? r.x
                    : cmd.style.align == TextAlign::Center ? r.x + (r.width - width) / 2
                                                           : r.x + r.width - width;
    // Centred, a picture 20 high in a box 50 high starts 15 below its top; a taller picture sticks
    // out equally at both ends.
    const float y = cmd.verticalAlign == 0   ? r.y
                    : cmd.verticalAlign == 1 ? r.y + (r.height - height) / 2
                                             : r.y + r.height - height;
    return {x, y};
}

}  // namespace Toffola::Platform

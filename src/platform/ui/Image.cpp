/*
 * Turns a placed picture into at most one draw command, taking the box and tinted colour from Base
 * and then slicing, fitting or cutting it by sprite and type.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/draw/DrawSystem.h"

namespace Toffola::Platform {

void Image::Emit(const UIPlacement& place, int screenHeight, DrawList& out) const {
    DrawCommand cmd = Base(place, screenHeight, color * tint);
    if (cmd.color.a <= 0) return;
    cmd.sprite = sprite.get();
    Rect& r = cmd.rect;
    if (sprite && type == Type::Sliced && sprite->border() > 0) {
        cmd.kind = DrawCommand::Kind::Sliced;
        cmd.sliceScale = place.scale * 100.0f / sprite->pixelsPerUnit();
        out.push_back(cmd);
        return;
    }
    // A 64x64 sprite in a 200x100 box gets fit 1.5625, so it is drawn 100x100 and moved 50 right
    // to stay centred.
    if (sprite && preserveAspect) {
        Vector2 size = sprite->size();
        float fit = std::min(r.width / size.x, r.height / size.y);
        float w = size.x * fit, h = size.y * fit;
        r = Rect(r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h);
    }
    if (type == Type::Filled) {
        float fill = std::clamp(fillAmount, 0.0f, 1.0f);
        if (fill <= 0) return;
        // Width and texture range shrink together, so the picture is cut, not squeezed.
        r.width *= fill;
        cmd.uv1.x = fill;
    }
    cmd.corners[0] = {r.x, r.y};
    cmd.corners[1] = {r.x + r.width, r.y};
    cmd.corners[2] = {r.x + r.width, r.y + r.height};
    cmd.corners[3] = {r.x, r.y + r.height};
    out.push_back(cmd);
}

}  // namespace Toffola::Platform

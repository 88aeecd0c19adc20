#pragma once

#include <algorithm>

#include "platform/core/Color.h"
#include "platform/core/Mathf.h"
#include "platform/core/Vector2.h"
#include "platform/draw/DrawList.h"

namespace Toffola::Platform {

// The shapes a renderer draws for the commands that are not one quad: a sliced panel's nine
// pieces, a polyline's strips, where a label's picture goes in its box. Shared by the window's
// and the page's renderers, so both lay a frame out alike.
class DrawGeometry {
  public:
    // The nine pieces of a Sliced command over a picture of `width` × `height`: the corners keep
    // the border's size (scaled), edges and middle stretch. Inner pieces reach `overlap` pixels
    // into their neighbours (scaled copies of some renderers stop a pixel short).
    template <class Piece>
    static void ForEachSlice(const DrawCommand& cmd, int width, int height, float overlap,
                             Piece piece) {
        const Rect& r = cmd.rect;
        const float border = static_cast<float>(cmd.sprite->border());
        const float bw = std::min(border * cmd.sliceScale, r.width / 2),
                    bh = std::min(border * cmd.sliceScale, r.height / 2);
        const float u = border / width, v = border / height;
        const float xs[4] = {r.x, r.x + bw, r.x + r.width - bw, r.x + r.width};
        const float ys[4] = {r.y, r.y + bh, r.y + r.height - bh, r.y + r.height};
        const float us[4] = {0, u, 1 - u, 1};
        const float vs[4] = {0, v, 1 - v, 1};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const float right = xs[col + 1] + (col < 2 ? overlap : 0.0f),
                            bottom = ys[row + 1] + (row < 2 ? overlap : 0.0f);
                const Vector2 corners[4] = {
                    {xs[col], ys[row]}, {right, ys[row]}, {right, bottom}, {xs[col], bottom}};
                piece(corners, Vector2{us[col], vs[row]}, Vector2{us[col + 1], vs[row + 1]});
            }
    }

    // A Polyline command as one quad per segment, with its width and colour at the segment's
    // middle.
    template <class Strip>
    static void ForEachStrip(const DrawCommand& cmd, Strip strip) {
        const std::size_t n = cmd.points.size();
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const float t = (i + 0.5f) / static_cast<float>(n - 1);
            const Vector2 a = cmd.points[i], b = cmd.points[i + 1];
            const Vector2 side = Vector2{-(b - a).y, (b - a).x}.normalized() *
                                 (Mathf::Lerp(cmd.startWidth, cmd.endWidth, t) / 2);
            const Vector2 corners[4] = {a - side, b - side, b + side, a + side};
            strip(corners, Color::Lerp(cmd.color, cmd.endColor, t));
        }
    }

    // The top left corner of a label's picture of `width` × `height` in its box, by the
    // command's alignment (not rounded).
    static Vector2 TextOrigin(const DrawCommand& cmd, float width, float height);
};

}  // namespace Toffola::Platform

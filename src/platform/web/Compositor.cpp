/*
 * Paints flat-colour and textured quads into an opaque bitmap in memory, one pixel at a time. A
 * picture starts with Begin, which settles the frame size and drops the clip; SetClip, FillQuad
 * and DrawImage then follow in painting order, since later quads blend over earlier ones. Both
 * drawing calls turn a quad into a pixel span through Bounds, which cuts it to the frame and the
 * clip, so the loops that follow index the frame without further checks. Upright quads take a
 * direct row-and-column path, while turned ones go through Cover, which maps pixels back to
 * positions inside the quad.
 */
#include "platform/web/Compositor.h"

#include <algorithm>
#include <cmath>

namespace Toffola::Platform {

namespace {

// Adding 0.5 before the cast rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. The clamp
// keeps out-of-range colours from wrapping when they are narrowed to 8 bits.
int Byte(float v) {
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Source-over onto an opaque pixel; `alpha` 0..255.
void Over(Pixel& dst, int r, int g, int b, int alpha) {
    if (alpha <= 0) return;
    if (alpha >= 255) {
        dst = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
               static_cast<std::uint8_t>(b), 255};
        return;
    }
    // The two weights add up to 255, so the result stays within 0..255 as long as the inputs do;
    // the 127 rounds to nearest. White at alpha 128 over black gives (255 * 128 + 127) / 255 =
    // 128.
    const int keep = 255 - alpha;
    dst.r = static_cast<std::uint8_t>((r * alpha + dst.r * keep + 127) / 255);
    dst.g = static_cast<std::uint8_t>((g * alpha + dst.g * keep + 127) / 255);
    dst.b = static_cast<std::uint8_t>((b * alpha + dst.b * keep + 127) / 255);
    dst.a = 255;
}

}  // namespace

void Compositor::Begin(int width, int height, Color background) {
    const Pixel fill{static_cast<std::uint8_t>(Byte(background.r)),
                     static_cast<std::uint8_t>(Byte(background.g)),
                     static_cast<std::uint8_t>(Byte(background.b)), 255};
    // The bitmap is only replaced when the size changes; otherwise its memory is refilled in
    // place. A negative size never equals the frame's, so it ends up here and becomes 0.
    if (frame_.width() != width || frame_.height() != height) {
        frame_ = Bitmap(std::max(width, 0), std::max(height, 0), fill);
    } else {
        Pixel* pixels = reinterpret_cast<Pixel*>(frame_.data());
        std::fill(pixels, pixels + static_cast<std::size_t>(width) * height, fill);
    }
    // A clip does not outlast the picture it was set for, so SetClip has to come after Begin.
    clip_.reset();
}

void Compositor::SetClip(const std::optional<Rect>& clip) {
    // Replaces the previous clip rather than intersecting with it; an empty optional lifts
    // clipping.
    clip_ = clip;
}

std::optional<Compositor::Span> Compositor::Bounds(const Vector2 corners[4]) const {
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, corners[i].x), maxX = std::max(maxX, corners[i].x);
        minY = std::min(minY, corners[i].y), maxY = std::max(maxY, corners[i].y);
    }
    // Starting from the frame's own edges means a clip can only shrink the area, never push it
    // outside the bitmap.
    float left = 0, top = 0, right = static_cast<float>(frame_.width()),
          bottom = static_cast<float>(frame_.height());
    if (clip_) {
        left = std::max(left, clip_->x), top = std::max(top, clip_->y);
        right = std::min(right, clip_->x + clip_->width);
        bottom = std::min(bottom, clip_->y + clip_->height);
    }
    // Pixels whose centre lies inside.
    Span span{static_cast<int>(std::ceil(std::max(minY, top) - 0.5f)),
              static_cast<int>(std::ceil(std::min(maxY, bottom) - 0.5f)),
              static_cast<int>(std::ceil(std::max(minX, left) - 0.5f)),
              static_cast<int>(std::ceil(std::min(maxX, right) - 0.5f))};
    // The ends are exclusive. Edges at 10.0 and 12.0 give ceil(9.5) = 10 and ceil(11.5) = 12, so
    // pixels 10 and 11. Two quads sharing an edge compute the same number for it, so no pixel
    // there is painted twice or left out.
    if (span.y0 >= span.y1 || span.x0 >= span.x1) return std::nullopt;
    return span;
}

// Calls shade(pixel, s, t) for every frame pixel whose centre lies in the quad, with (s, t) its
// place across (corner 0 to 1) and down (corner 0 to 3), both 0..1.
template <class Shade>
void Compositor::Cover(const Vector2 corners[4], Shade shade) {
    const auto span = Bounds(corners);
    if (!span) return;
    // Corners 0, 1 and 3 define the mapping, so the quad is treated as a parallelogram; corner 2
    // counts only towards the bounding box.
    const Vector2 origin = corners[0], across = corners[1] - corners[0],
                  down = corners[3] - corners[0];
    const float det = across.x * down.y - across.y * down.x;
    // A quad squashed to a line or a point has no inverse mapping and paints nothing.
    if (std::fabs(det) < 1e-6f) return;
    // (s, t) of a point p: the inverse of p = origin + s * across + t * down.
    const float sx = down.y / det, sy = -down.x / det, tx = -across.y / det, ty = across.x / det;
    for (int y = span->y0; y < span->y1; ++y) {
        const float py = y + 0.5f - origin.y;
        const float px0 = span->x0 + 0.5f - origin.x;
        const float s0 = sx * px0 + sy * py, t0 = tx * px0 + ty * py;
        // The x range of this row where both s and t stay in 0..1 (they are linear in x).
        float from = 0, to = static_cast<float>(span->x1 - span->x0);
        // Narrows from..to to the steps where start + step * dx stays in 0..1. With start -0.5 and
        // step 0.25 the bounds are 2 and 6; a negative step yields them reversed, hence the swap.
        auto limit = [&](float start, float step) {
            if (std::fabs(step) < 1e-9f) {
                // The value is constant along this row, so the row is either unrestricted or
                // wholly outside. Since from is at least 0, setting to to -1 makes the test below
                // skip the row, whatever the other limit does.
                if (start < 0 || start > 1) to = -1;
                return;
            }
            float a = (0 - start) / step, b = (1 - start) / step;
            if (a > b) std::swap(a, b);
            from = std::max(from, a), to = std::min(to, b);
        };
        limit(s0, sx);
        limit(t0, tx);
        if (to < from) continue;
        // The small slack keeps edge pixels that float rounding would drop. It can let s or t slip
        // just past 0..1, which the clamps in the loop undo.
        const int x0 = span->x0 + static_cast<int>(std::ceil(from - 1e-4f));
        // to is inclusive, so 1 is added to get an exclusive end.
        const int x1 = std::min(span->x1, span->x0 + static_cast<int>(std::floor(to + 1e-4f)) + 1);
        Pixel* row = &frame_.At(0, y);
        for (int x = x0; x < x1; ++x) {
            const float dx = static_cast<float>(x - span->x0);
            shade(row[x], std::clamp(s0 + sx * dx, 0.0f, 1.0f),
                  std::clamp(t0 + tx * dx, 0.0f, 1.0f));
        }
    }
}

void Compositor::FillQuad(const Vector2 corners[4], Color color) {
    const int r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    if (a == 0) return;
    const Vector2 across = corners[1] - corners[0], down = corners[3] - corners[0];
    if (std::fabs(across.y) < 1e-4f && std::fabs(down.x) < 1e-4f) {
        // Upright: the bounding box is the quad.
        const auto span = Bounds(corners);
        if (!span) return;
        const Pixel solid{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                          static_cast<std::uint8_t>(b), 255};
        for (int y = span->y0; y < span->y1; ++y) {
            Pixel* row = &frame_.At(0, y);
            // An opaque colour needs no blending, so the whole run is overwritten at once.
            if (a == 255)
                std::fill(row + span->x0, row + span->x1, solid);
            else
                for (int x = span->x0; x < span->x1; ++x)
                    Over(row[x], r, g, b, a);
        }
        return;
    }
    Cover(corners, [&](Pixel& dst, float, float) { Over(dst, r, g, b, a); });
}

// Returns true when the quad is dealt with, even if nothing was visible, and false only for a
// turned quad, which DrawImage then hands to Cover.
bool Compositor::DrawUpright(const Bitmap& image, const Vector2 corners[4], Vector2 uv0,
                             Vector2 uv1, Color tint) {
    const Vector2 origin = corners[0], across = corners[1] - corners[0],
                  down = corners[3] - corners[0];
    if (std::fabs(across.y) >= 1e-4f || std::fabs(down.x) >= 1e-4f) return false;
    // Checked before the divisions by across.x and down.y below.
    if (std::fabs(across.x) < 1e-4f || std::fabs(down.y) < 1e-4f) return true;
    const auto span = Bounds(corners);
    if (!span) return true;
    const int w = image.width(), h = image.height();
    // The uv range in source pixels; du or dv is negative when uv0 is greater than uv1, which
    // walks the image backwards.
    const float u0 = uv0.x * w, du = (uv1.x - uv0.x) * w, v0 = uv0.y * h, dv = (uv1.y - uv0.y) * h;
    columns_.resize(static_cast<std::size_t>(span->x1 - span->x0));
    for (int x = span->x0; x < span->x1; ++x) {
        // A mirrored quad has a negative across.x, and the signs cancel: origin 100, across -50
        // and x 74 give -25.5 / -50 = 0.51.
        const float s = std::clamp((x + 0.5f - origin.x) / across.x, 0.0f, 1.0f);
        // Truncation picks the source pixel: a 4-pixel image over 8 frame pixels gives, at offset
        // 5, 5.5 / 8 * 4 = 2.75, so column 2. The clamp covers position 1.0, which would otherwise
        // land on column w.
        columns_[x - span->x0] = std::clamp(static_cast<int>(u0 + du * s), 0, w - 1);
    }
    const int tr = Byte(tint.r), tg = Byte(tint.g), tb = Byte(tint.b), ta = Byte(tint.a);
    const bool plain = tr == 255 && tg == 255 && tb == 255 && ta == 255;
    for (int y = span->y0; y < span->y1; ++y) {
        const float t = std::clamp((y + 0.5f - origin.y) / down.y, 0.0f, 1.0f);
        const Pixel* source = &image.At(0, std::clamp(static_cast<int>(v0 + dv * t), 0, h - 1));
        Pixel* row = &frame_.At(0, y);
        const int* column = columns_.data() - span->x0;
        // An untinted picture skips the multiplications, and its opaque pixels are copied straight
        // over, which also keeps the frame's alpha at 255.
        if (plain) {
            for (int x = span->x0; x < span->x1; ++x) {
                const Pixel src = source[column[x]];
                if (src.a == 255)
                    row[x] = src;
                else if (src.a != 0)
                    Over(row[x], src.r, src.g, src.b, src.a);
            }
        } else {
            for (int x = span->x0; x < span->x1; ++x) {
                const Pixel src = source[column[x]];
                if (src.a != 0)
                    Over(row[x], src.r * tr / 255, src.g * tg / 255, src.b * tb / 255,
                         src.a * ta / 255);
            }
        }
    }
    return true;
}

void Compositor::DrawImage(const Bitmap& image, const Vector2 corners[4], Vector2 uv0, Vector2 uv1,
                           Color tint) {
    // With no pixels, w - 1 would be -1 and the clamps below would have no valid range.
    if (image.empty()) return;
    const int tr = Byte(tint.r), tg = Byte(tint.g), tb = Byte(tint.b), ta = Byte(tint.a);
    // DrawUpright paints as a side effect of this test; the code below runs only when it declined
    // the quad.
    if (ta == 0 || DrawUpright(image, corners, uv0, uv1, tint)) return;
    const int w = image.width(), h = image.height();
    const float u0 = uv0.x * w, du = (uv1.x - uv0.x) * w, v0 = uv0.y * h, dv = (uv1.y - uv0.y) * h;
    const bool plain = tr == 255 && tg == 255 && tb == 255 && ta == 255;
    Cover(corners, [&](Pixel& dst, float s, float t) {
        const int x = std::clamp(static_cast<int>(u0 + du * s), 0, w - 1);
        const int y = std::clamp(static_cast<int>(v0 + dv * t), 0, h - 1);
        const Pixel& src = image.At(x, y);
        if (src.a == 0) return;
        if (plain) return Over(dst, src.r, src.g, src.b, src.a);
        Over(dst, src.r * tr / 255, src.g * tg / 255, src.b * tb / 255, src.a * ta / 255);
    });
}

}  // namespace Toffola::Platform

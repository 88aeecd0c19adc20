#pragma once

#include <optional>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"
#include "platform/draw/Bitmap.h"

namespace Toffola::Platform {

// Draws into an RGBA frame in memory, which the page then puts on its canvas: plain-colour and
// pictured quads (turned, mirrored, scaled; nearest pixel, since the art is painted for the
// screen) blended source-over with a colour tint, inside an optional clip rectangle. The frame
// stays opaque. Coordinates are frame pixels, origin top left, y down.
class Compositor {
  public:
    Bitmap& frame() { return frame_; }
    const Bitmap& frame() const { return frame_; }

    // Sizes the frame (a new size drops its content) and fills it.
    void Begin(int width, int height, Color background);
    void SetClip(const std::optional<Rect>& clip);

    // corners: top left, top right, bottom right, bottom left (of the picture's uv0 corner
    // first); uv0/uv1: the part of `image` shown, uv0 > uv1 mirrors.
    void DrawImage(const Bitmap& image, const Vector2 corners[4], Vector2 uv0, Vector2 uv1,
                   Color tint);
    void FillQuad(const Vector2 corners[4], Color color);

  private:
    struct Span {
        int y0, y1, x0, x1;
    };
    // The frame pixels the quad's bounding box covers, inside the clip; none when empty.
    std::optional<Span> Bounds(const Vector2 corners[4]) const;
    template <class Shade>
    void Cover(const Vector2 corners[4], Shade shade);
    // The common case, an upright (or mirrored) rectangle: source columns are found once for the
    // whole quad and rows once per row.
    bool DrawUpright(const Bitmap& image, const Vector2 corners[4], Vector2 uv0, Vector2 uv1,
                     Color tint);

    Bitmap frame_;
    std::optional<Rect> clip_;
    std::vector<int> columns_;  // DrawUpright's source column of each frame column
};

}  // namespace Toffola::Platform

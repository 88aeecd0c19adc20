#pragma once

#include <functional>
#include <span>

#include "platform/draw/Bitmap.h"

namespace Toffola::Platform {

// A point in the painter's design units.
struct PaintPoint {
    float x = 0, y = 0;
};

// How a shape is filled and outlined. A gradient runs from `color` at `from` to `color2` at
// `to` (linear), or from `color` at `from` to `color2` at distance |to - from| (radial).
struct Paint {
    enum class Gradient { None, Linear, Radial };
    Pixel color;
    Pixel color2;
    Gradient gradient = Gradient::None;
    PaintPoint from, to;
    float outline = 0;  // width of the outline band inside the edge, design units
    Pixel outlineColor;

    static Paint Solid(Pixel c) { return {.color = c}; }
    static Paint Vertical(Pixel top, Pixel bottom, float y0, float y1) {
        return {.color = top,
                .color2 = bottom,
                .gradient = Gradient::Linear,
                .from = {0, y0},
                .to = {0, y1}};
    }
    static Paint Radial(Pixel inner, Pixel outer, PaintPoint centre, float radius) {
        return {.color = inner,
                .color2 = outer,
                .gradient = Gradient::Radial,
                .from = centre,
                .to = {centre.x + radius, centre.y}};
    }
    Paint& Outlined(float width, Pixel c) {
        outline = width;
        outlineColor = c;
        return *this;
    }
};

// Rasterises anti-aliased shapes into an image from signed distance functions. Coordinates are
// design units, mapped to pixels by `scale`: the art is written once in units and painted at
// whatever pixel size the window needs, so it stays crisp.
class Painter {
  public:
    explicit Painter(Bitmap& target, float scale = 1.0f) : target_(target), scale_(scale) {}

    float scale() const { return scale_; }

    void Circle(PaintPoint centre, float radius, const Paint& paint);
    void Ellipse(PaintPoint centre, float rx, float ry, const Paint& paint);
    void Ring(PaintPoint centre, float radius, float width, const Paint& paint);
    void RoundRect(float x, float y, float w, float h, float radius, const Paint& paint);
    // Any simple polygon, convex or not (winding order free).
    void Polygon(std::span<const PaintPoint> points, const Paint& paint);
    // A regular polygon with a vertex at `rotation` radians from straight up.
    void RegularPolygon(PaintPoint centre, float radius, int sides, float rotation,
                        const Paint& paint);
    void Star(PaintPoint centre, float outer, float inner, int points, float rotation,
              const Paint& paint);
    // A stroke with round caps.
    void Line(PaintPoint a, PaintPoint b, float width, const Paint& paint);
    // A stroke of round-capped segments through the points.
    void Polyline(std::span<const PaintPoint> points, float width, const Paint& paint);

    // The general form: `distance` gives the signed distance (negative inside) in design units,
    // and is evaluated only inside the box (design units).
    void Shape(float x0, float y0, float x1, float y1,
               const std::function<float(PaintPoint)>& distance, const Paint& paint);

  private:
    Pixel ColorAt(const Paint& paint, PaintPoint p) const;

    Bitmap& target_;
    float scale_;
};

}  // namespace Toffola::Platform

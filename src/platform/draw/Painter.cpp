/*
 * Draws shapes into a pixel target from signed distances, which are negative inside, zero on the
 * edge and positive outside. Each shape hands Shape a bounding box and a distance function, and
 * Shape does the clipping, soft edges, outline and blending for them all. Regular polygons and
 * stars become point lists for Polygon, and a line is a Polyline of two points. Boxes and
 * distances are in drawing units, which scale_ turns into target pixels.
 */
#include "platform/draw/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Toffola::Platform {

namespace {

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

float SegmentDistance(PaintPoint p, PaintPoint a, PaintPoint b) {
    float px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
    float len2 = bx * bx + by * by;
    // The clamp keeps the nearest point on the segment: from (0, 0) to (10, 0), the point (13, 4)
    // gives h = 1.3, cut to 1, and distance 5. A segment of no length counts as a point, which
    // Polyline uses for its first point.
    float h = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(px - bx * h, py - by * h);
}

std::vector<PaintPoint> RegularPoints(PaintPoint c, float outer, float inner, int corners,
                                      float rotation) {
    std::vector<PaintPoint> points;
    // With an inner radius, outer and inner points alternate, so five corners give ten points.
    int count = inner > 0 ? corners * 2 : corners;
    for (int i = 0; i < count; ++i) {
        float r = (inner > 0 && i % 2 == 1) ? inner : outer;
        float angle = rotation + 2.0f * std::numbers::pi_v<float> * i / count;
        // Angles are in radians; 0 points toward smaller y and growing angles turn toward larger x
        // first.
        points.push_back({c.x + r * std::sin(angle), c.y - r * std::cos(angle)});
    }
    return points;
}

}  // namespace

Pixel Painter::ColorAt(const Paint& paint, PaintPoint p) const {
    float t = 0;
    switch (paint.gradient) {
        case Paint::Gradient::None:
            return paint.color;
        case Paint::Gradient::Linear: {
            float dx = paint.to.x - paint.from.x, dy = paint.to.y - paint.from.y;
            float len2 = dx * dx + dy * dy;
            // The point's projection on the gradient's axis: from (0, 0) to (10, 0), the point (5,
            // 7) gives 0.5. Beyond the ends t leaves 0 to 1 and goes to Lerp as it is. A gradient
            // of no length stays at the first colour.
            t = len2 > 0 ? ((p.x - paint.from.x) * dx + (p.y - paint.from.y) * dy) / len2 : 0;
            break;
        }
        case Paint::Gradient::Radial: {
            float radius = Length(paint.to.x - paint.from.x, paint.to.y - paint.from.y);
            t = radius > 0 ? Length(p.x - paint.from.x, p.y - paint.from.y) / radius : 0;
            break;
        }
    }
    return Pixel::Lerp(paint.color, paint.color2, t);
}

// The box must enclose the whole shape, as pixels outside it are not tested. It is widened by a
// pixel for the soft edge and cut to the target's bounds.
void Painter::Shape(float x0, float y0, float x1, float y1,
                    const std::function<float(PaintPoint)>& distance, const Paint& paint) {
    int px0 = std::max(0, static_cast<int>(std::floor(x0 * scale_)) - 1);
    int py0 = std::max(0, static_cast<int>(std::floor(y0 * scale_)) - 1);
    int px1 = std::min(target_.width(), static_cast<int>(std::ceil(x1 * scale_)) + 1);
    int py1 = std::min(target_.height(), static_cast<int>(std::ceil(y1 * scale_)) + 1);
    float outlinePx = paint.outline * scale_;
    for (int y = py0; y < py1; ++y) {
        for (int x = px0; x < px1; ++x) {
            // Sampled at the pixel's centre.
            PaintPoint p{(x + 0.5f) / scale_, (y + 0.5f) / scale_};
            float d = distance(p) * scale_;  // in pixels
            // The edge fades over one pixel: a distance of -0.5 covers fully, 0 covers half and
            // 0.5 not at all.
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            Pixel c = ColorAt(paint, p);
            if (outlinePx > 0) {
                // The outline lies inside the shape's edge. With an outline of 3 pixels, a
                // distance of -1 gives inner 0, the outline colour, and -5 gives 1, the fill.
                float inner = std::clamp(0.5f - (d + outlinePx), 0.0f, 1.0f);
                c = Pixel::Lerp(paint.outlineColor, c, inner);
            }
            target_.Blend(x, y, c, coverage);
        }
    }
}

void Painter::Circle(PaintPoint c, float radius, const Paint& paint) {
    Shape(
        c.x - radius, c.y - radius, c.x + radius, c.y + radius,
        [&](PaintPoint p) { return Length(p.x - c.x, p.y - c.y) - radius; }, paint);
}

void Painter::Ellipse(PaintPoint c, float rx, float ry, const Paint& paint) {
    float k = std::min(rx, ry);
    Shape(
        c.x - rx, c.y - ry, c.x + rx, c.y + ry,
        [&](PaintPoint p) { return (Length((p.x - c.x) / rx, (p.y - c.y) / ry) - 1.0f) * k; },
        paint);
}

void Painter::Ring(PaintPoint c, float radius, float width, const Paint& paint) {
    // The band is centred on the radius: radius 10 and width 4 cover 8 to 12.
    float outer = radius + width / 2;
    Shape(
        c.x - outer, c.y - outer, c.x + outer, c.y + outer,
        [&](PaintPoint p) { return std::fabs(Length(p.x - c.x, p.y - c.y) - radius) - width / 2; },
        paint);
}

void Painter::RoundRect(float x, float y, float w, float h, float radius, const Paint& paint) {
    // Limited to half the shorter side so that hx and hy do not go negative. The width and height
    // must not be negative, because clamp needs its limits in order.
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
    Shape(
        x, y, x + w, y + h,
        [&](PaintPoint p) {
            // Measured from an inner box shrunk by the radius, then grown back by it. For 20 by 20
            // with radius 4, the centre has qx = qy = -6 and gives -6 - 4 = -10, its distance to
            // the sides.
            float qx = std::fabs(p.x - cx) - hx, qy = std::fabs(p.y - cy) - hy;
            return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                   std::min(std::max(qx, qy), 0.0f) - radius;
        },
        paint);
}

void Painter::Polygon(std::span<const PaintPoint> pts, const Paint& paint) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const PaintPoint& p : pts) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
        y1 = std::max(y1, p.y);
    }
    Shape(
        x0, y0, x1, y1,
        [&](PaintPoint p) {
            float best = SegmentDistance(p, pts.back(), pts[0]);
            bool inside = false;
            for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                best = std::min(best, SegmentDistance(p, pts[j], pts[i]));
                // Each edge crossed by a ray toward larger x flips `inside`, so areas enclosed
                // twice by crossing edges become holes. The strict test on one side counts a
                // shared corner once and skips level edges, which would divide by zero.
                if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
                    p.x <
                        (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                    inside = !inside;
            }
            return inside ? -best : best;
        },
        paint);
}

void Painter::RegularPolygon(PaintPoint c, float radius, int sides, float rotation,
                             const Paint& paint) {
    Polygon(RegularPoints(c, radius, 0, sides, rotation), paint);
}

void Painter::Star(PaintPoint c, float outer, float inner, int points, float rotation,
                   const Paint& paint) {
    // With an inner radius of 0 or less this is a plain polygon with `points` corners.
    Polygon(RegularPoints(c, outer, inner, points, rotation), paint);
}

void Painter::Line(PaintPoint a, PaintPoint b, float width, const Paint& paint) {
    PaintPoint both[] = {a, b};
    Polyline(both, width, paint);
}

void Painter::Polyline(std::span<const PaintPoint> pts, float width, const Paint& paint) {
    if (pts.empty()) return;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const PaintPoint& p : pts) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
        y1 = std::max(y1, p.y);
    }
    float half = width / 2;
    Shape(
        x0 - half, y0 - half, x1 + half, y1 + half,
        [&](PaintPoint p) {
            // One distance to the nearest segment rounds the ends and joins, and each pixel is
            // blended once, so a translucent line does not build up where segments overlap. A
            // single point gives a disc as wide as the line.
            float best = SegmentDistance(p, pts[0], pts[0]);
            for (std::size_t i = 1; i < pts.size(); ++i)
                best = std::min(best, SegmentDistance(p, pts[i - 1], pts[i]));
            return best - half;
        },
        paint);
}

}  // namespace Toffola::Platform

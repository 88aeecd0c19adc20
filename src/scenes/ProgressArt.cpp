/*
 * Paints the bonus wheel, its pointer and the map's pictures in code and adds each to the game's
 * art under a name. Shapes are given in fixed design units that the painter scales, so the
 * coordinates hold at any resolution. Later shapes cover earlier ones, so shadows come first and
 * details last.
 */
#include "scenes/ProgressArt.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/draw/Painter.h"
#include "scenes/GameArt.h"

namespace Toffola::Scenes {

using Platform::Bitmap;
using Platform::Painter;
using Platform::PaintPoint;
using Platform::Pixel;
using P = Platform::Paint;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The wheel repeats these four in turn. Its last and first segments touch, so a segment count that
// leaves 1 when divided by 4 would put the same colour side by side: with 9, segments 8 and 0
// match.
constexpr Pixel kSegmentColors[] = {Pixel::Hex(0xe8413cff), Pixel::Hex(0xffd23aff),
                                    Pixel::Hex(0x3a86eeff), Pixel::Hex(0x48c34aff)};

// With y growing downward, a larger angle moves clockwise. At -π/2 the point lies straight above
// the centre: {250, 250} with radius 214 gives {250, 36}.
PaintPoint OnCircle(PaintPoint c, float r, float angle) {
    return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)};
}

// Segment i spans [i, i + 1) × 2π / n, starting from straight up and running clockwise on the
// picture (its y grows downward).
void Wheel(Painter& p) {
    const PaintPoint c{250, 250};
    const int n = ProgressArt::kWheelSegments;
    p.Circle({c.x + 6, c.y + 10}, 238, P::Solid(Pixel::Hex(0x00000060)));
    p.Circle(c, 240, P::Radial(Pixel::Hex(0xffe27aff), Pixel::Hex(0xb8730fff), {210, 200}, 300));
    for (int i = 0; i < n; ++i) {
        std::vector<PaintPoint> wedge{c};
        const float a0 = -kPi / 2 + 2 * kPi * static_cast<float>(i) / n;
        const float a1 = a0 + 2 * kPi / n;
        // Seventeen rim points make 16 short chords that stand in for the arc. Including k = 16
        // brings the wedge to a1, where the next one starts, so no gap is left between them.
        for (int k = 0; k <= 16; ++k)
            wedge.push_back(OnCircle(c, 214, a0 + (a1 - a0) * static_cast<float>(k) / 16));
        const Pixel base = kSegmentColors[i % 4];
        p.Polygon(wedge, P::Radial(Pixel::Lerp(base, Pixel::Hex(0xffffffff), 0.35f), base,
                                   OnCircle(c, 80, (a0 + a1) / 2), 220)
                             .Outlined(3, Pixel::Hex(0x6b3d0aff)));
    }
    // The studs mark the borders between segments and need their own loop: drawn with the wedges,
    // a stud would be partly covered by the next wedge. At radius 226 they sit on the gold rim,
    // between 214 and 240.
    for (int i = 0; i < n; ++i) {
        const float a = -kPi / 2 + 2 * kPi * static_cast<float>(i) / n;
        p.Circle(OnCircle(c, 226, a), 9,
                 P::Radial(Pixel::Hex(0xffffffff), Pixel::Hex(0xc9c9d6ff), OnCircle(c, 224, a), 12)
                     .Outlined(2, Pixel::Hex(0x55556aff)));
    }
    // The hub goes over the centre, where all the wedge tips meet.
    p.Circle(c, 42,
             P::Radial(Pixel::Hex(0xfff3c0ff), Pixel::Hex(0xe09a1aff), {240, 236}, 56)
                 .Outlined(5, Pixel::Hex(0x6b3d0aff)));
    p.Star(c, 26, 12, 5, 0, P::Solid(Pixel::Hex(0xe8413cff)));
}

}  // namespace

// `ws` is the number of pixels per design unit. Sizes are rounded up so that no edge is cut off,
// and are at least 1: a 70 by 90 picture at 1.25 becomes 88 by 113 pixels. `ppu` does not affect
// the painting and is only passed on with the picture.
void ProgressArt::Paint(GameArt& art, float ws, float ppu) {
    auto world = [&](const char* name, float w, float h, auto paint) {
        Bitmap image(std::max(1, static_cast<int>(std::ceil(w * ws))),
                     std::max(1, static_cast<int>(std::ceil(h * ws))));
        Painter p(image, ws);
        paint(p);
        art.Add(name, std::move(image), ppu);
    };
    world("wheel", 500, 500, [](Painter& p) { Wheel(p); });
    world("wheel_pointer", 70, 90, [](Painter& p) {
        PaintPoint tip[] = {{35, 86}, {6, 14}, {64, 14}};
        p.Polygon(tip, P::Vertical(Pixel::Hex(0xff6b6bff), Pixel::Hex(0xa3121fff), 14, 86)
                           .Outlined(4, Pixel::Hex(0x5a0810ff)));
        p.Circle({35, 18}, 15,
                 P::Solid(Pixel::Hex(0xfff1c4ff)).Outlined(3, Pixel::Hex(0x5a0810ff)));
    });
    world("map_glow", 140, 140, [](Painter& p) {
        // Both colours are the same yellow and differ only in alpha, so the glow fades out at the
        // circle's edge without changing hue.
        p.Circle({70, 70}, 68,
                 P::Radial(Pixel::Hex(0xfff7a8e0), Pixel::Hex(0xfff7a800), {70, 70}, 68));
        p.Ring({70, 70}, 52, 5, P::Solid(Pixel::Hex(0xffffffc0)));
    });
    world("map_character", 80, 100, [](Painter& p) {
        p.Ellipse({40, 94}, 22, 6, P::Solid(Pixel::Hex(0x00000050)));
        // The pin's point is at the bottom. Its two upper corners lie about 27 from the head's
        // centre, inside the radius of 30, so the head drawn next hides them.
        PaintPoint pin[] = {{40, 92}, {14, 46}, {66, 46}};
        p.Polygon(pin, P::Solid(Pixel::Hex(0xd8335aff)));
        p.Circle({40, 38}, 30,
                 P::Radial(Pixel::Hex(0xff8fb0ff), Pixel::Hex(0xc21f4aff), {30, 26}, 40)
                     .Outlined(4, Pixel::Hex(0x6e0d28ff)));
        p.Circle({40, 38}, 13, P::Solid(Pixel::Hex(0xffffffff)));
        p.Circle({36, 34}, 4, P::Solid(Pixel::Hex(0xffffffff)));
    });
    world("map_ground", 720, 720, [](Painter& p) {
        p.RoundRect(0, 0, 720, 720, 0, P::Solid(Pixel::Hex(0x63c46aff)));
        // Lighter and darker patches, placed so the tile repeats without a seam.
        const PaintPoint light[] = {{90, 120},  {430, 60},  {620, 300},
                                    {250, 420}, {560, 610}, {120, 640}};
        for (PaintPoint c : light) {
            p.Ellipse(c, 110, 70, P::Solid(Pixel::Hex(0x74d07bff)));
            p.Ellipse({c.x + 40, c.y + 30}, 40, 22, P::Solid(Pixel::Hex(0x57b35eff)));
        }
        // Multiplying by 173 and 311 and wrapping at 700 scatters the tufts without a random
        // source, so the tile is the same on every run. For i = 5, x is 865 % 700 + 10 = 175 and y
        // is 1555 % 700 + 10 = 165.
        for (int i = 0; i < 40; ++i) {
            const float x = static_cast<float>((i * 173) % 700 + 10);
            const float y = static_cast<float>((i * 311) % 700 + 10);
            p.Line({x, y}, {x - 4, y - 14}, 3, P::Solid(Pixel::Hex(0x3f8f45ff)));
            p.Line({x + 6, y}, {x + 9, y - 12}, 3, P::Solid(Pixel::Hex(0x3f8f45ff)));
        }
    });
    world("map_path", 40, 40, [](Painter& p) {
        p.Circle({20, 22}, 15, P::Solid(Pixel::Hex(0x00000040)));
        p.Circle({20, 20}, 14,
                 P::Radial(Pixel::Hex(0xfffbe8ff), Pixel::Hex(0xe2c58aff), {16, 15}, 18)
                     .Outlined(2.5f, Pixel::Hex(0x9c7a3cff)));
    });
}

}  // namespace Toffola::Scenes

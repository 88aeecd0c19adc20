/*
 * Paints the game's pictures in code and keeps them as sprites under their names. The constructor
 * and each change of scale run Repaint, which sets the pixel scales, has PaintItems draw the
 * coloured items, then draws the rest through small lambdas that make a blank bitmap, paint on it
 * and hand it to Add. Add repaints a sprite that already exists, so sprites handed out by Get show
 * the new picture. The drawing helpers work in design units with y growing downward, and the
 * Painter turns these into pixels.
 */
#include "scenes/GameArt.h"

#include <cmath>
#include <numbers>

#include "board/BlockKinds.h"
#include "platform/draw/Painter.h"
#include "scenes/ProgressArt.h"

namespace Toffola::Scenes {

using Platform::Bitmap;
using Platform::Paint;
using Platform::Painter;
using Platform::PaintPoint;
using Platform::Pixel;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// World pictures are written in design units of 1/100 world unit.
constexpr float kWorldDesign = 100.0f;

// The index is the colour number used in the sprite names and in the cases of ItemShape and
// ItemMark, so the order of the entries must match those cases. The two sprinkle painters also
// take their colours from here, whichever item set is on.
constexpr Pixel kItemColors[GameArt::kColors] = {
    Pixel::Hex(0xe8413cff),  // red: round drop
    Pixel::Hex(0xff9a1fff),  // orange: square
    Pixel::Hex(0xffd23aff),  // yellow: star
    Pixel::Hex(0x48c34aff),  // green: wide hexagon
    Pixel::Hex(0x3a86eeff),  // blue: diamond
    Pixel::Hex(0xa35ae6ff),  // purple: triangle
};
// The colour-blind set: the same shapes in colours told apart with any colour vision (and
// apart in lightness too), a dark rim and a mark of their own inside.
constexpr Pixel kColourBlindColors[GameArt::kColors] = {
    Pixel::Hex(0xd55e00ff),  // vermilion drop, a ring
    Pixel::Hex(0xe69f00ff),  // orange square, a plus
    Pixel::Hex(0xf0e442ff),  // yellow star, a dot
    Pixel::Hex(0x009e73ff),  // bluish green hexagon, a bar
    Pixel::Hex(0x56b4e9ff),  // sky blue diamond, a cross
    Pixel::Hex(0xcc79a7ff),  // reddish purple triangle, two dots
};
constexpr Pixel kWhite = Pixel::Hex(0xffffffff);
constexpr Pixel kInk = Pixel::Hex(0x3b2a4aff);

// f < 1 darkens toward black, f > 1 lightens toward white.
Pixel Shade(Pixel c, float f) {
    // Both ends of the blend get the alpha of c, so a see-through colour stays as see-through as
    // it was. For example, 0.6 keeps 60% of the colour over black, 1.45 goes 45% of the way to
    // white, and 1 gives c back.
    return f < 1 ? Pixel::Lerp(Pixel::Hex(0x000000ff).WithAlpha(c.a / 255.0f), c, f)
                 : Pixel::Lerp(c, kWhite.WithAlpha(c.a / 255.0f), f - 1);
}

// Sizes round up so that a fraction of a pixel never cuts off the edge of a picture: 16 units at
// 0.96 pixels per unit are 15.36, so the bitmap gets 16. The floor of 1 keeps a tiny scale from
// asking for an empty bitmap.
Bitmap Blank(float w, float h, float scale, Pixel fill = {}) {
    return Bitmap(std::max(1, static_cast<int>(std::ceil(w * scale))),
                  std::max(1, static_cast<int>(std::ceil(h * scale))), fill);
}

// Draws the outline shape of one colour around c. Here r is a nominal size, not the exact reach:
// each shape has its own factors, so the square is 1.72r wide while the hexagon is 2.24r wide and
// 1.56r high. Candy calls this twice, for the shadow and for the body, so both have the same form.
void ItemShape(Painter& p, int color, PaintPoint c, float r, const Paint& paint) {
    // The remainder wraps colour numbers past the end; with six colours, 7 is drawn as 1.
    switch (color % GameArt::kColors) {
        case 0:
            p.Circle(c, r, paint);
            break;
        case 1:
            p.RoundRect(c.x - r * 0.86f, c.y - r * 0.86f, r * 1.72f, r * 1.72f, r * 0.32f, paint);
            break;
        case 2:
            // The star's centre is moved down a little, as the triangle's is below; ItemMark moves
            // the marks of these two shapes down as well.
            p.Star({c.x, c.y + r * 0.06f}, r * 1.1f, r * 0.56f, 5, 0, paint);
            break;
        case 3: {  // a wide hexagon, a cut gem lying on its side
            PaintPoint hex[] = {{c.x - r * 1.12f, c.y},
                                {c.x - r * 0.56f, c.y - r * 0.78f},
                                {c.x + r * 0.56f, c.y - r * 0.78f},
                                {c.x + r * 1.12f, c.y},
                                {c.x + r * 0.56f, c.y + r * 0.78f},
                                {c.x - r * 0.56f, c.y + r * 0.78f}};
            p.Polygon(hex, paint);
            break;
        }
        case 4:
            p.RegularPolygon(c, r * 1.12f, 4, 0, paint);
            break;
        default:
            p.RegularPolygon({c.x, c.y + r * 0.18f}, r * 1.16f, 3, 0, paint);
            break;
    }
}

// How the items of one set look: their colours, and whether each carries its mark.
struct ItemLook {
    // Points at one of the constant tables above, so a look owns nothing and can be copied freely.
    const Pixel* colors;
    bool marked;

    // The colour table and the mark are chosen together here, so the painters need not know which
    // set is on.
    static ItemLook Of(GameArt::ItemSet set) {
        return set == GameArt::ItemSet::ColourBlind ? ItemLook{kColourBlindColors, true}
                                                    : ItemLook{kItemColors, false};
    }
    // The number must not be negative, since the remainder would then be negative too and index in
    // front of the table.
    Pixel Color(int color) const { return colors[color % GameArt::kColors]; }
};

// The colour-blind set's mark of each colour, in the middle of the item.
void ItemMark(Painter& p, int color, PaintPoint c, float r) {
    // White with an ink rim, so that the mark stands out from light and dark body colours alike.
    const Paint light = Paint::Solid(kWhite).Outlined(r * 0.05f, kInk);
    // Half the length of a mark's strokes, and the radius of the ring: 11.4 units for an item of r
    // 38.
    const float s = r * 0.3f;
    switch (color % GameArt::kColors) {
        case 0:
            p.Ring(c, s, r * 0.12f, light);
            break;
        case 1:
            p.Line({c.x - s, c.y}, {c.x + s, c.y}, r * 0.16f, light);
            p.Line({c.x, c.y - s}, {c.x, c.y + s}, r * 0.16f, light);
            break;
        case 2:
            // The one mark in plain ink: white would hardly show on the light yellow of this body.
            p.Circle({c.x, c.y + r * 0.08f}, r * 0.17f, Paint::Solid(kInk));
            break;
        case 3:
            p.Line({c.x - s * 1.3f, c.y}, {c.x + s * 1.3f, c.y}, r * 0.18f, light);
            break;
        case 4:
            p.Line({c.x - s, c.y - s}, {c.x + s, c.y + s}, r * 0.15f, light);
            p.Line({c.x + s, c.y - s}, {c.x - s, c.y + s}, r * 0.15f, light);
            break;
        default:
            for (float side : {-1.0f, 1.0f})
                p.Circle({c.x + side * s * 0.75f, c.y + r * 0.22f}, r * 0.13f, light);
            break;
    }
}

// A glossy sweet: shadow, body with a light from the top left, dark rim, highlight (and the
// colour-blind set's mark).
void Candy(Painter& p, const ItemLook& look, int color, PaintPoint c, float r) {
    Pixel base = look.Color(color);
    // The same shape moved right and down, in black at about 31% alpha (0x50 of 0xff); the body
    // then covers all but its lower right edge.
    ItemShape(p, color, {c.x + r * 0.05f, c.y + r * 0.1f}, r, Paint::Solid(Pixel::Hex(0x00000050)));
    // The light's centre lies 0.5r from the middle (0.3r left, 0.4r up), so the far edge of a
    // round body is 1.5r away from it. The gradient's radius of 1.6r therefore still shades the
    // body right up to that edge. A marked look gets a wider and darker rim.
    ItemShape(
        p, color, c, r,
        Paint::Radial(Shade(base, 1.45f), Shade(base, 0.78f), {c.x - r * 0.3f, c.y - r * 0.4f},
                      r * 1.6f)
            .Outlined(r * (look.marked ? 0.14f : 0.09f), Shade(base, look.marked ? 0.3f : 0.55f)));
    p.Ellipse({c.x - r * 0.25f, c.y - r * 0.42f}, r * 0.3f, r * 0.15f,
              Paint::Solid(kWhite.WithAlpha(0.6f)));
    // Comes after the highlight, which would otherwise whiten part of the mark.
    if (look.marked) ItemMark(p, color, c, r);
}

// Three bars over a finished sweet. Their middles are 0.36r apart and each is 0.2r thick: at r 38
// that is 13.7 and 7.6 units, so about 6 units of the body show between two bars, less what the
// rims take.
void Stripes(Painter& p, const ItemLook& look, int color, PaintPoint c, float r, bool horizontal) {
    Pixel rim = Shade(look.Color(color), 0.5f);
    for (float k : {-0.36f, 0.0f, 0.36f}) {
        // For upright bars the offset k moves along x and the length runs along y; for level bars
        // it is the other way round.
        PaintPoint a = horizontal ? PaintPoint{c.x - r * 0.55f, c.y + k * r}
                                  : PaintPoint{c.x + k * r, c.y - r * 0.55f};
        PaintPoint b = horizontal ? PaintPoint{c.x + r * 0.55f, c.y + k * r}
                                  : PaintPoint{c.x + k * r, c.y + r * 0.55f};
        p.Line(a, b, r * 0.2f, Paint::Solid(kWhite).Outlined(r * 0.05f, rim));
    }
}

// Two triangles with their points toward the middle. The points lie at 0.5r, under the smaller
// sweet of 0.78r that is painted next, so the twists seem to come out of it. The outer ends at
// 1.2r are 45.6 units from the middle at r 38, which still fits a picture of 100.
void Wrapper(Painter& p, const ItemLook& look, int color, PaintPoint c, float r) {
    Pixel base = Shade(look.Color(color), 1.25f);
    Paint wing = Paint::Solid(base).Outlined(r * 0.07f, Shade(base, 0.5f));
    for (float side : {-1.0f, 1.0f}) {
        PaintPoint tri[] = {{c.x + side * r * 0.5f, c.y},
                            {c.x + side * r * 1.2f, c.y - r * 0.55f},
                            {c.x + side * r * 1.2f, c.y + r * 0.55f}};
        p.Polygon(tri, wing);
    }
}

// Two pale ellipses, up and to the sides of c. They belong behind a body, so callers paint them
// first.
void Wings(Painter& p, PaintPoint c, float r) {
    Paint wing = Paint::Solid(Pixel::Hex(0xeaf6ffd8)).Outlined(r * 0.05f, Pixel::Hex(0x6f8fb0ff));
    p.Ellipse({c.x - r * 0.62f, c.y - r * 0.55f}, r * 0.42f, r * 0.26f, wing);
    p.Ellipse({c.x + r * 0.62f, c.y - r * 0.55f}, r * 0.42f, r * 0.26f, wing);
}

// Each pupil sits 0.03r lower than its white, which makes the eyes look slightly down. The r here
// is that of the whole item, not of the smaller body the eyes lie on.
void Eyes(Painter& p, PaintPoint c, float r) {
    for (float side : {-1.0f, 1.0f}) {
        p.Circle({c.x + side * r * 0.22f, c.y + r * 0.05f}, r * 0.15f, Paint::Solid(kWhite));
        p.Circle({c.x + side * r * 0.22f, c.y + r * 0.08f}, r * 0.08f, Paint::Solid(kInk));
    }
}

// The r covers the bomb together with its fuse and spark; the round body is only 0.52r. On an item
// of r 38 around (50, 50) the spark reaches up to about 4.4, just inside the picture.
void Bomb(Painter& p, PaintPoint c, float r) {
    p.Line({c.x + r * 0.35f, c.y - r * 0.55f}, {c.x + r * 0.7f, c.y - r * 0.95f}, r * 0.1f,
           Paint::Solid(Pixel::Hex(0x5a4632ff)));
    p.Star({c.x + r * 0.74f, c.y - r * 0.98f}, r * 0.22f, r * 0.09f, 6, 0,
           Paint::Solid(Pixel::Hex(0xffe14aff)));
    p.Circle(c, r * 0.52f,
             Paint::Radial(Pixel::Hex(0x4a4a60ff), Pixel::Hex(0x1d1d2aff),
                           {c.x - r * 0.15f, c.y - r * 0.2f}, r * 0.7f)
                 .Outlined(r * 0.06f, kWhite));
}

// Sprinkles for the round multicolour item. The places come from the index alone, with no random
// numbers, so a repaint at another scale gives the same picture. The function of the same name
// further down takes an Art and paints a layer; the arguments decide which one is called.
void Sprinkles(Painter& p, PaintPoint c, float r) {
    for (int i = 0; i < 12; ++i) {
        // The steps are 30 degrees. Even sprinkles lie on an outer ring at 0.62r, odd ones on an
        // inner ring at 0.32r and turned 0.3 radian further, so the two rings do not line up like
        // spokes.
        float angle = i * 2 * kPi / 12 + (i % 2) * 0.3f;
        float d = r * (i % 2 == 0 ? 0.62f : 0.32f);
        PaintPoint m{c.x + d * std::cos(angle), c.y + d * std::sin(angle)};
        // Tilts each sprinkle 1.1 radians from its own spoke, so that they point neither straight
        // outward nor along the ring.
        float t = angle + 1.1f;
        p.Line({m.x - r * 0.1f * std::cos(t), m.y - r * 0.1f * std::sin(t)},
               {m.x + r * 0.1f * std::cos(t), m.y + r * 0.1f * std::sin(t)}, r * 0.1f,
               Paint::Solid(kItemColors[i % GameArt::kColors]));
    }
}

// Points from c outward, with radius and angle both growing evenly, so the windings are equally
// far apart. There are always 64 segments: at 2.6 turns each one bends by about 15 degrees, which
// still looks round, but many more turns would show corners.
std::vector<PaintPoint> SpiralPoints(PaintPoint c, float r, float turns) {
    std::vector<PaintPoint> points;
    for (int i = 0; i <= 64; ++i) {
        float t = i / 64.0f;
        float angle = t * turns * 2 * kPi;
        points.push_back({c.x + r * t * std::cos(angle), c.y + r * t * std::sin(angle)});
    }
    return points;
}

// Square tiles are 120 design units (1.2 world units), the step between squares.
constexpr float kTile = 120;

// The common base of squares and layers. It draws in fixed coordinates from 0 to kTile, so it fits
// only a picture of that size. The inset is left free on every side: with 1, neighbouring squares
// stay 2 units apart, and with the default 3 a layer is 114 wide and lets the square show around
// it.
void Tile(Painter& p, Pixel fill, Pixel rim, float rimWidth, float inset = 3) {
    p.RoundRect(
        inset, inset, kTile - 2 * inset, kTile - 2 * inset, 14,
        Paint::Vertical(Shade(fill, 1.12f), Shade(fill, 0.88f), 0, kTile).Outlined(rimWidth, rim));
}

// A button face: body gradient, darker lip below, light band on top.
void ButtonFace(Painter& p, float w, float h, Pixel base) {
    // The corner follows the height: 64 gives about 23 units, which must stay below the nine-slice
    // border of 28 that Repaint passes for buttons, or stretching would distort the corners.
    float r = h * 0.36f;
    // The dark back reaches down to h while the face ends at h - 6, so a lip of 6 units shows
    // below the face.
    p.RoundRect(0, 4, w, h - 4, r, Paint::Solid(Shade(base, 0.55f)));
    p.RoundRect(
        0, 0, w, h - 6, r,
        Paint::Vertical(Shade(base, 1.3f), Shade(base, 0.9f), 0, h).Outlined(3, Shade(base, 0.6f)));
    p.RoundRect(r * 0.5f, 5, w - r, (h - 6) * 0.38f, r * 0.6f,
                Paint::Solid(kWhite.WithAlpha(0.28f)));
}

// Describes the heart by a distance function that is negative inside and zero on the edge. The box
// given first limits where it is drawn and must leave room for the outline: at r 24 the lobes
// reach 25.2 units sideways and the box 28.8, which holds an outline of 3.
void Heart(Painter& p, PaintPoint c, float r, const Paint& paint) {
    p.Shape(
        c.x - r * 1.2f, c.y - r * 1.1f, c.x + r * 1.2f, c.y + r * 1.1f,
        [c, r](PaintPoint q) {
            // Two circles and a downward wedge, united.
            float x = std::fabs(q.x - c.x) / r, y = (q.y - c.y) / r;
            float lobe = std::hypot(x - 0.5f, y + 0.3f) - 0.55f;
            // The first term cuts the wedge off above y = -0.3, the second gives the slanted side.
            // On the middle line the side is zero at y = 0.9, the lower tip; at y = -0.3 it is
            // zero at x = 1. The slope of that term is about 1.56, and the factor 0.7 brings it
            // near 1, close to a true distance, so the outline keeps about the same width as on
            // the lobes.
            float wedge = std::max(-(y + 0.3f), (y - 0.95f) + x * 1.2f + 0.05f) * 0.7f;
            // The smaller distance unites the two shapes, and multiplying by r turns it back into
            // design units.
            return std::min(lobe, wedge) * r;
        },
        paint);
}

// A star of eight points whose inner radius is 0.78 of the outer one looks like a toothed wheel.
// The hole is a dark disc painted on top, not a transparent one.
void Gear(Painter& p, PaintPoint c, float r, const Paint& paint) {
    p.Star(c, r, r * 0.78f, 8, 0, paint);
    p.Circle(c, r * 0.3f, Paint::Solid(Pixel::Hex(0x3a3450ff)));
}

// The layer patterns a square kind's record may name. Each paints one layer level in the
// kind's colour; the rim and detail colours it uses default to shades of that colour.
using Art = Scripts::Blocks::BlockKind::Art;

// The rim is optional in a kind's record; it is read only when it is set.
Pixel Rim(const Art& art, Pixel fallback) {
    return art.rim ? Pixel::Hex(*art.rim) : fallback;
}

// A record may list fewer details than its pattern uses; each missing one takes the fallback, so
// the index needs no check by the caller.
Pixel Detail(const Art& art, std::size_t i, Pixel fallback) {
    return i < art.details.size() ? Pixel::Hex(art.details[i]) : fallback;
}

// Sugar: a glaze, darker and denser with sprinkles the more levels it has.
void Sprinkles(Painter& p, const Art& art, int level) {
    // Level 1 keeps the colour as it is, and each further level takes off 12%. The alpha below
    // rises from 0.7 at level 1 to 1 at level 3.
    Pixel sugar = Shade(Pixel::Hex(art.color), 1.0f - 0.12f * (level - 1));
    Tile(p, sugar.WithAlpha(0.55f + 0.15f * level), Rim(art, Shade(sugar, 0.6f)), 3 + level);
    // Levels 1 to 3 get 7, 10 and 13 sprinkles. Each place depends on its index only, so a higher
    // level keeps the sprinkles of the lower one and adds three.
    for (int i = 0; i < 4 + level * 3; ++i) {
        // Stepping by 37 and 53 within 84 scatters the places without random numbers. For i = 3,
        // 111 leaves 27 and 159 leaves 75, giving (45, 93). Starts stay from 18 up to under 102,
        // so the strokes do not leave the tile.
        float x = 18 + std::fmod(i * 37.0f, 84.0f), y = 18 + std::fmod(i * 53.0f, 84.0f);
        p.Line({x, y}, {x + 7, y + 4}, 4, Paint::Solid(kItemColors[i % GameArt::kColors]));
    }
}

// A block of brick courses: more courses, more hits.
void Bricks(Painter& p, const Art& art, int level) {
    const Pixel base = Pixel::Hex(art.color);
    const Pixel rim = Rim(art, Shade(base, 0.5f));
    Tile(p, base, rim, 4);
    for (int row = 0; row < level; ++row) {
        // Spaces the joints evenly: one level has a single line at 60, three levels have lines at
        // 35, 60 and 85.
        float y = 10 + (row + 1) * 100.0f / (level + 1);
        p.Line({10, y}, {110, y}, 3, Paint::Solid(Detail(art, 0, Shade(base, 0.62f))));
    }
    // A crack in the rim's colour, painted last so that it runs across the joints.
    p.Polyline(std::vector<PaintPoint>{{30, 24}, {44, 46}, {38, 64}, {56, 86}}, 3,
               Paint::Solid(rim));
}

// A jelly sheet, thicker with every level.
void Jelly(Painter& p, const Art& art, int level) {
    // Alpha goes 0.55, 0.75, 0.95 over the three levels and the rim grows 2.5 units with each. The
    // rim's shade comes from the recorded colour rather than from this see-through one, so the
    // edge stays clear on the thinnest sheet.
    Pixel jelly = Pixel::Hex(art.color).WithAlpha(0.35f + 0.2f * level);
    Tile(p, jelly, Rim(art, Shade(Pixel::Hex(art.color), 0.6f)), 2.5f * level);
    p.Ellipse({40, 30}, 22, 9, Paint::Solid(kWhite.WithAlpha(0.5f)));
}

// A cage of wires over the item.
void Wire(Painter& p, const Art& art, int) {
    // No tile is painted here: what lies under the cage has to show between the wires. The level
    // is not used, so a kind with several layers gets the same picture for each.
    const Pixel base = Pixel::Hex(art.color);
    Paint wire = Paint::Solid(base).Outlined(1.5f, Rim(art, Shade(base, 0.35f)));
    for (float k : {20.0f, 60.0f, 100.0f}) {
        p.Line({k, 6}, {k, 114}, 7, wire);
        p.Line({6, k}, {114, k}, 7, wire);
    }
}

// A growing crust with bubbles.
void Bubbles(Painter& p, const Art& art, int) {
    const Pixel base = Pixel::Hex(art.color);
    Tile(p, base, Rim(art, Shade(base, 0.55f)), 4);
    // Four bubbles at fixed places, each lit from its upper left. The first detail colours the lit
    // centre, the second the edge.
    for (PaintPoint b :
         {PaintPoint{36, 38}, PaintPoint{80, 46}, PaintPoint{50, 82}, PaintPoint{88, 88}})
        p.Circle(b, 13,
                 Paint::Radial(Detail(art, 0, Shade(base, 1.4f)),
                               Detail(art, 1, Shade(base, 0.85f)), {b.x - 4, b.y - 4}, 16));
}

// A bolted metal plate.
void Bolts(Painter& p, const Art& art, int) {
    const Pixel base = Pixel::Hex(art.color);
    const Pixel rim = Rim(art, Shade(base, 0.45f));
    Tile(p, base, rim, 5);
    p.Line({22, 98}, {98, 22}, 10, Paint::Solid(kWhite.WithAlpha(0.25f)));
    // The bolts come after the light streak, which would otherwise run over two of them.
    for (PaintPoint b :
         {PaintPoint{20, 20}, PaintPoint{100, 20}, PaintPoint{20, 100}, PaintPoint{100, 100}})
        p.Circle(b, 6, Paint::Solid(Detail(art, 0, Shade(base, 1.5f))).Outlined(2, rim));
}

// Ties the name a kind's record uses to the function that paints it. One row in the table below is
// enough for both HasPattern and Repaint to know a pattern.
struct Pattern {
    std::string_view name;
    // This exact signature also picks the right one of the two Sprinkles functions when its
    // address is taken in the table.
    void (*paint)(Painter&, const Art&, int level);
    int levels;  // level pictures painted even when the kind has fewer layers
};

constexpr Pattern kPatterns[] = {
    {"sprinkles", &Sprinkles, 3}, {"bricks", &Bricks, 3},   {"jelly", &Jelly, 3},
    {"wire", &Wire, 1},           {"bubbles", &Bubbles, 1}, {"bolts", &Bolts, 1},
};

// Gives null for an unknown name, so callers have to test the result. The pointer leads into a
// constant table and stays valid as long as the program runs.
const Pattern* FindPattern(std::string_view name) {
    for (const Pattern& pattern : kPatterns)
        if (pattern.name == name) return &pattern;
    return nullptr;
}

}  // namespace

// Asks the same table that Repaint draws from, so a name accepted here is one that Repaint can
// paint.
bool GameArt::HasPattern(std::string_view name) {
    return FindPattern(name) != nullptr;
}

// The newest object becomes the Instance. It is set before painting, so it already points here
// while Repaint runs.
GameArt::GameArt(float pixelsPerUnit, float uiScale) {
    Instance = this;
    Repaint(pixelsPerUnit, uiScale);
}

GameArt::~GameArt() {
    // A later GameArt may have taken the place; clearing it without this test would drop the one
    // still in use.
    if (Instance == this) Instance = nullptr;
}

// Gives null when no picture has that name. The sprite is shared with the table, so a caller that
// keeps it sees later repaints.
Platform::SpritePtr GameArt::Get(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

// Builds a fresh list of copies, so the caller may keep it while pictures are added.
std::vector<std::string> GameArt::names() const {
    std::vector<std::string> out;
    for (const auto& [name, sprite] : sprites_)
        out.push_back(name);
    return out;
}

// For example, "striped_h" and 2 give "item_striped_h_2". The plain item has no kind part and is
// named "item_2", so it is not built here.
std::string GameArt::ItemSpriteName(const std::string& kind, int color) {
    return "item_" + kind + "_" + std::to_string(color);
}

// The one way a picture gets into the table. An existing sprite is changed in place and not
// replaced, or everything that holds it would go on showing the old picture. New ones have their
// pivot in the middle. The border is in pixels of the image, not in design units.
void GameArt::Add(const std::string& name, Bitmap image, float ppu, int border) {
    auto it = sprites_.find(name);
    if (it != sprites_.end())
        it->second->Repaint(std::move(image), ppu, border);
    else
        sprites_[name] = std::make_shared<Platform::Sprite>(name, std::move(image), ppu,
                                                            Platform::Vector2{0.5f, 0.5f}, border);
}

void GameArt::SetItemSet(ItemSet set) {
    // Repainting every item is costly, so setting the set already in use does nothing.
    if (set == itemSet_) return;
    itemSet_ = set;
    // Only the coloured items depend on the set; the other pictures painted in this file are the
    // same in both.
    PaintItems();
}

// Paints the pictures that differ by colour, under the same names for both sets, so a change of
// set shows in sprites already in use. It reads the stored scale and set, which must be in place
// before the call.
void GameArt::PaintItems() {
    // Pixels per design unit: at 96 pixels per world unit this is 0.96, and a picture of 100
    // design units is 96 pixels, one world unit wide.
    const float ws = pixelsPerUnit_ / kWorldDesign;
    const PaintPoint mid{50, 50};
    // Leaves 12 units on each side of the middle for shadows, rims, wrappers and wings.
    const float r = 38;
    const ItemLook look = ItemLook::Of(itemSet_);
    auto world = [&](const std::string& name, auto paint) {
        Bitmap image = Blank(100, 100, ws);
        // The painter draws into the bitmap, so all painting has to be done before the bitmap is
        // moved into Add.
        Painter p(image, ws);
        paint(p);
        Add(name, std::move(image), pixelsPerUnit_);
    };
    // Items and bonuses, one picture per colour.
    for (int c = 0; c < kColors; ++c) {
        world("item_" + std::to_string(c), [&](Painter& p) { Candy(p, look, c, mid, r); });
        for (bool horizontal : {true, false})
            world(ItemSpriteName(horizontal ? "striped_h" : "striped_v", c), [&](Painter& p) {
                Candy(p, look, c, mid, r), Stripes(p, look, c, mid, r, horizontal);
            });
        // The wrapper goes behind a sweet shrunk to 0.78r and the ribbon goes over it. The ribbon
        // reaches 0.7r up and down, so its ends stay on the body.
        world(ItemSpriteName("package", c), [&](Painter& p) {
            Wrapper(p, look, c, mid, r);
            Candy(p, look, c, mid, r * 0.78f);
            p.Line({mid.x, mid.y - r * 0.7f}, {mid.x, mid.y + r * 0.7f}, r * 0.16f,
                   Paint::Solid(kWhite.WithAlpha(0.85f)));
        });
        // Wings behind, eyes in front. The body is shrunk and lowered by 6 units to leave room for
        // the wings above it.
        world(ItemSpriteName("marmalade", c), [&](Painter& p) {
            Wings(p, {mid.x, mid.y + 4}, r);
            Candy(p, look, c, {mid.x, mid.y + 6}, r * 0.78f);
            Eyes(p, {mid.x, mid.y + 6}, r);
        });
        // The bomb's body is about half as wide as the sweet, so the colour to be matched stays
        // visible around it.
        world(ItemSpriteName("timebomb", c),
              [&](Painter& p) { Candy(p, look, c, mid, r), Bomb(p, mid, r); });
    }
}

// Draws every picture again for a new scale, keeping names and sprite objects. World pictures
// follow pixelsPerUnit and screen pictures uiScale; both give the same size on the board or screen
// at any scale, only with more or fewer pixels.
void GameArt::Repaint(float pixelsPerUnit, float uiScale) {
    // The floors here and on the next line keep a very small, zero or negative scale from giving
    // pictures of no use: 100 design units never get fewer than 8 pixels.
    pixelsPerUnit_ = std::max(8.0f, pixelsPerUnit);
    uiScale_ = std::max(0.25f, uiScale);
    const float ws = pixelsPerUnit_ / kWorldDesign;  // pixels per world design unit
    const float us = uiScale_;
    const float ppu = pixelsPerUnit_;
    // Grows with the scale just as the bitmaps do, so the size in units stays put: at scale 2 an
    // icon of 64 is 128 pixels at 200 per unit, which is 0.64, the same as at scale 1.
    const float uppu = 100.0f * uiScale_;  // UI sprites: 100 design pixels make one unit
    const PaintPoint mid{50, 50};
    const float r = 38;

    auto world = [&](const std::string& name, float w, float h, auto paint) {
        Bitmap image = Blank(w, h, ws);
        Painter p(image, ws);
        paint(p);
        Add(name, std::move(image), ppu);
    };
    // The nine-slice border is given in design units and turned into pixels here, since that is
    // what Add takes: 28 at scale 1.5 becomes 42. It has to cover the rounded corners of the
    // picture, or they are stretched along with the middle.
    auto ui = [&](const std::string& name, float w, float h, int border, auto paint) {
        Bitmap image = Blank(w, h, us);
        Painter p(image, us);
        paint(p);
        Add(name, std::move(image), uppu, static_cast<int>(std::lround(border * us)));
    };
    // A plain colour fills every pixel: painted as a shape, a scale that does not give whole
    // pixels leaves the last row and column partly covered, and stretched over the screen (a
    // popup's dimming) that edge becomes a lighter band along two sides.
    auto flat = [&](const std::string& name, float w, float h, Pixel colour) {
        Add(name, Blank(w, h, us, colour), uppu);
    };

    // Must come after the two scales are stored, because PaintItems works from the members and not
    // from the arguments.
    PaintItems();
    // Has no colour of its own, so it is painted once here and stays as it is when the item set
    // changes.
    world("item_multicolor", 100, 100, [&](Painter& p) {
        p.Circle({mid.x + 2, mid.y + 4}, r, Paint::Solid(Pixel::Hex(0x00000050)));
        p.Circle(mid, r,
                 Paint::Radial(Pixel::Hex(0x9a6440ff), Pixel::Hex(0x3a2012ff),
                               {mid.x - 12, mid.y - 14}, r * 1.5f)
                     .Outlined(3.5f, Pixel::Hex(0x24140bff)));
        Sprinkles(p, mid, r);
    });
    world("item_spiral", 100, 100, [&](Painter& p) {
        p.Circle(mid, r,
                 Paint::Radial(Pixel::Hex(0xd9e4f2ff), Pixel::Hex(0x7d8ea8ff),
                               {mid.x - 10, mid.y - 12}, r * 1.4f)
                     .Outlined(3.5f, Pixel::Hex(0x4a5670ff)));
        // The spiral ends at 0.78r, which keeps its thick line clear of the rim.
        p.Polyline(SpiralPoints(mid, r * 0.78f, 2.6f), 6, Paint::Solid(Pixel::Hex(0x4a5670ff)));
    });
    // The stems go first so that the fruits cover their lower ends.
    world("ingredient_0", 100, 100, [&](Painter& p) {  // cherries
        Paint stem = Paint::Solid(Pixel::Hex(0x3f7a2aff));
        p.Line({34, 62}, {52, 18}, 5, stem);
        p.Line({68, 62}, {52, 18}, 5, stem);
        p.Ellipse({62, 20}, 14, 7,
                  Paint::Solid(Pixel::Hex(0x5fbf3aff)).Outlined(2, Pixel::Hex(0x2f6a1aff)));
        for (float x : {33.0f, 67.0f})
            p.Circle({x, 66}, 20,
                     Paint::Radial(Pixel::Hex(0xff6b6bff), Pixel::Hex(0x9e0f1fff), {x - 7, 58}, 28)
                         .Outlined(3, Pixel::Hex(0x6a0a14ff)));
        p.Ellipse({27, 58}, 6, 3.5f, Paint::Solid(kWhite.WithAlpha(0.7f)));
    });
    world("ingredient_1", 100, 100, [&](Painter& p) {  // hazelnut
        p.Ellipse({50, 60}, 30, 32,
                  Paint::Radial(Pixel::Hex(0xd99a5bff), Pixel::Hex(0x7a4519ff), {42, 52}, 40)
                      .Outlined(3, Pixel::Hex(0x4d2a0eff)));
        // The cap is painted over the nut and hides its upper part.
        p.RoundRect(18, 20, 64, 26, 12,
                    Paint::Vertical(Pixel::Hex(0x9b6a3cff), Pixel::Hex(0x5c3716ff), 20, 46)
                        .Outlined(3, Pixel::Hex(0x3d220bff)));
        p.Line({50, 20}, {56, 8}, 5, Paint::Solid(Pixel::Hex(0x5c3716ff)));
    });

    // Squares in a chess pattern and the layers on them, with their levels.
    const float ts = ws;
    // Like world, but always a square of kTile. At 120 design units the picture is 1.2 world units
    // wide, the same as the step between squares, so neighbours meet without a gap or overlap.
    auto tile = [&](const std::string& name, auto paint) {
        Bitmap image = Blank(kTile, kTile, ts);
        Painter p(image, ts);
        paint(p);
        Add(name, std::move(image), ppu);
    };
    // The two squares differ only in their fill. The rim's width is 0, and the inset of 1 leaves a
    // thin line between squares.
    tile("square_0",
         [&](Painter& p) { Tile(p, Pixel::Hex(0x2c3f7ae6), Pixel::Hex(0x1d2a55ff), 0, 1); });
    tile("square_1",
         [&](Painter& p) { Tile(p, Pixel::Hex(0x3b529ae6), Pixel::Hex(0x1d2a55ff), 0, 1); });
    // Names each layer picture after its kind and level, such as a kind's name followed by "_1"
    // for the first. A kind added after this loop has run gets its pictures at the next Repaint.
    for (const Scripts::Blocks::BlockKind* kind : Scripts::Blocks::BlockKinds::All()) {
        const Pattern* pattern = FindPattern(kind->art.pattern);
        // A kind whose pattern is unknown, or that has no layers, gets no picture here, so Get
        // gives null for its names.
        if (!pattern || kind->layers == 0) continue;
        // Covers whichever is greater, the kind's layers or the pattern's own levels: a "bricks"
        // kind with 2 layers still gets 3 pictures, and one with 5 gets 5.
        for (int level = 1; level <= std::max(kind->layers, pattern->levels); ++level)
            tile(kind->name + "_" + std::to_string(level),
                 [&](Painter& p) { pattern->paint(p, kind->art, level); });
    }
    // Borders, teleports, fall direction.
    world("border_h", 130, 16, [&](Painter& p) {
        p.RoundRect(0, 2, 130, 12, 6,
                    Paint::Vertical(Pixel::Hex(0xfff1c4ff), Pixel::Hex(0xc98a3cff), 2, 14)
                        .Outlined(2, Pixel::Hex(0x6b4413ff)));
    });
    world("border_v", 16, 130, [&](Painter& p) {
        p.RoundRect(2, 0, 12, 130, 6,
                    Paint::Solid(Pixel::Hex(0xe8b96aff)).Outlined(2, Pixel::Hex(0x6b4413ff)));
    });
    for (auto [name, glowColor] : {std::pair{"teleport_enter", Pixel::Hex(0x46e0ffff)},
                                   std::pair{"teleport_exit", Pixel::Hex(0xffa43aff)}}) {
        const Pixel glow = glowColor;  // lambdas cannot capture structured bindings in clang 14
        // Both mouths have the same size and form, and only the glow differs. The glow fades to
        // nothing at its edge, and the dark opening is painted over its middle.
        world(name, 120, 44, [&](Painter& p) {
            p.Ellipse({60, 22}, 56, 18,
                      Paint::Radial(glow.WithAlpha(0.9f), glow.WithAlpha(0.0f), {60, 22}, 56));
            p.Ellipse({60, 22}, 46, 12, Paint::Solid(Pixel::Hex(0x1a1030ff)).Outlined(4, glow));
        });
    }
    // Drawn pointing down, its tip at (20, 36). BoardArt::AngleOf counts its angles from that
    // direction, so turning this picture would turn every arrow on the board.
    world("direction_arrow", 40, 40, [&](Painter& p) {
        PaintPoint arrow[] = {{20, 36}, {4, 16}, {13, 16}, {13, 4}, {27, 4}, {27, 16}, {36, 16}};
        p.Polygon(arrow, Paint::Solid(kWhite.WithAlpha(0.7f)).Outlined(2, kInk.WithAlpha(0.6f)));
    });

    // The level map.
    world("map_bg", 720, 1280, [&](Painter& p) {
        p.RoundRect(0, 0, 720, 1280, 0,
                    Paint::Vertical(Pixel::Hex(0x8fd6ffff), Pixel::Hex(0x63c46aff), 0, 1280));
        // Hills along the bottom: 120 apart with a radius of 190, so they overlap into one mass,
        // every second one 60 higher. They reach past 1280, where the picture's edge cuts them
        // off.
        for (int i = 0; i < 6; ++i)
            p.Circle({120.0f * i + 40, 1180.0f - 60 * (i % 2)}, 190,
                     Paint::Solid(Pixel::Hex(0x4fae57ff)));
    });
    // The three node pictures share size, circle and rim, so a node can change its state without
    // seeming to move or grow.
    world("map_node_open", 90, 90, [&](Painter& p) {
        p.Circle({45, 45}, 40,
                 Paint::Radial(Pixel::Hex(0xffe9a0ff), Pixel::Hex(0xf0a022ff), {36, 34}, 52)
                     .Outlined(5, Pixel::Hex(0x8a4e06ff)));
    });
    world("map_node_current", 90, 90, [&](Painter& p) {
        p.Circle({45, 45}, 40,
                 Paint::Radial(Pixel::Hex(0xb8f5ffff), Pixel::Hex(0x2aa7e8ff), {36, 34}, 52)
                     .Outlined(5, Pixel::Hex(0x0d4f7aff)));
    });
    world("map_node_locked", 90, 90, [&](Painter& p) {
        p.Circle({45, 45}, 40,
                 Paint::Radial(Pixel::Hex(0xd5d5dcff), Pixel::Hex(0x8b8b99ff), {36, 34}, 52)
                     .Outlined(5, Pixel::Hex(0x4a4a55ff)));
    });
    world("map_path_dot", 24, 24, [&](Painter& p) {
        p.Circle({12, 12}, 9,
                 Paint::Solid(Pixel::Hex(0xfff7e0ff)).Outlined(2, Pixel::Hex(0xb08850ff)));
    });
    world("map_tree", 120, 160, [&](Painter& p) {
        // The trunk starts at 100 and the crown reaches down to 122, so the crown, painted second,
        // hides the trunk's upper end.
        p.RoundRect(50, 100, 20, 56, 6, Paint::Solid(Pixel::Hex(0x7a4a22ff)));
        p.Circle({60, 70}, 52,
                 Paint::Radial(Pixel::Hex(0x7be07aff), Pixel::Hex(0x2f8a3aff), {44, 50}, 70)
                     .Outlined(3, Pixel::Hex(0x1f5a25ff)));
    });
    world("map_cloud", 200, 90, [&](Painter& p) {
        Paint cloud = Paint::Solid(kWhite.WithAlpha(0.92f));
        p.Circle({60, 55}, 32, cloud), p.Circle({105, 42}, 40, cloud),
            p.Circle({150, 58}, 28, cloud);
        // Fills the gaps between the three puffs and gives the cloud a level base.
        p.RoundRect(30, 55, 150, 30, 15, cloud);
    });

    // Stars and lock (screen pictures).
    ui("star_on", 64, 64, 0, [&](Painter& p) {
        p.Star({32, 34}, 30, 14, 5, 0,
               Paint::Radial(Pixel::Hex(0xfff6a8ff), Pixel::Hex(0xf5a300ff), {26, 26}, 36)
                   .Outlined(3, Pixel::Hex(0x9a5a00ff)));
    });
    ui("star_off", 64, 64, 0, [&](Painter& p) {
        p.Star({32, 34}, 30, 14, 5, 0,
               Paint::Solid(Pixel::Hex(0x6a5f7aff)).Outlined(3, Pixel::Hex(0x3b3348ff)));
    });
    ui("lock", 64, 64, 0, [&](Painter& p) {
        // The shackle is a whole ring; the body, painted next, starts at the ring's middle and
        // hides its lower half.
        p.Ring({32, 26}, 13, 6, Paint::Solid(Pixel::Hex(0x9aa3b5ff)));
        p.RoundRect(12, 26, 40, 32, 7,
                    Paint::Vertical(Pixel::Hex(0xffd66bff), Pixel::Hex(0xd18f12ff), 26, 58)
                        .Outlined(3, Pixel::Hex(0x7a4d00ff)));
        p.Circle({32, 40}, 5, Paint::Solid(Pixel::Hex(0x5a3a00ff)));
    });

    // Buttons and panels: stretched with a nine-slice border.
    for (auto [name, base] : {std::pair{"button_green", Pixel::Hex(0x4cc44eff)},
                              std::pair{"button_orange", Pixel::Hex(0xff9a1fff)},
                              std::pair{"button_blue", Pixel::Hex(0x3a8cf0ff)},
                              std::pair{"button_red", Pixel::Hex(0xe8463cff)},
                              std::pair{"button_grey", Pixel::Hex(0x9a9aabff)},
                              std::pair{"button_purple", Pixel::Hex(0xa35ae6ff)}})
        ui(name, 120, 64, 28, [&, base = base](Painter& p) { ButtonFace(p, 120, 64, base); });
    // The corner of 36 lies within the border of 44, so stretching leaves it round. The dark shape
    // starts 4 lower and ends 6 below the face, which gives a soft shadow at the bottom edge.
    ui("panel", 120, 120, 44, [&](Painter& p) {
        p.RoundRect(0, 4, 120, 116, 36, Paint::Solid(Pixel::Hex(0x00000040)));
        p.RoundRect(0, 0, 120, 114, 36,
                    Paint::Vertical(Pixel::Hex(0xfff8ecff), Pixel::Hex(0xf6e2c4ff), 0, 114)
                        .Outlined(5, Pixel::Hex(0xb87a3aff)));
    });
    ui("panel_header", 120, 56, 26, [&](Painter& p) {
        p.RoundRect(0, 0, 120, 56, 24,
                    Paint::Vertical(Pixel::Hex(0xff7ab8ff), Pixel::Hex(0xd83c86ff), 0, 56)
                        .Outlined(4, Pixel::Hex(0x8a1d52ff)));
    });
    // An alpha of 0xb0, about 69%, dims what lies behind and still lets it show.
    flat("panel_dark", 8, 8, Pixel::Hex(0x0a0618b0));
    ui("input_field", 64, 48, 18, [&](Painter& p) {
        p.RoundRect(0, 0, 64, 48, 14, Paint::Solid(kWhite).Outlined(2.5f, Pixel::Hex(0xb8a58aff)));
    });
    // The box has the same place and corners as in "toggle_on", so only the colour and the tick
    // change when it is switched.
    ui("toggle_off", 48, 48, 0, [&](Painter& p) {
        p.RoundRect(2, 2, 44, 44, 10, Paint::Solid(kWhite).Outlined(3, Pixel::Hex(0x9a8a72ff)));
    });
    ui("toggle_on", 48, 48, 0, [&](Painter& p) {
        p.RoundRect(2, 2, 44, 44, 10,
                    Paint::Solid(Pixel::Hex(0x4cc44eff)).Outlined(3, Pixel::Hex(0x23752aff)));
        p.Polyline(std::vector<PaintPoint>{{12, 25}, {21, 34}, {37, 14}}, 6, Paint::Solid(kWhite));
    });
    ui("dropdown_arrow", 32, 32, 0, [&](Painter& p) {
        PaintPoint tri[] = {{6, 10}, {26, 10}, {16, 24}};
        p.Polygon(tri, Paint::Solid(Pixel::Hex(0x6a5a48ff)));
    });
    // The borders of 7 on both sides leave 2 of the 16 units to stretch across, so the handle is
    // meant to grow mainly in length.
    ui("scroll_handle", 16, 48, 7,
       [&](Painter& p) { p.RoundRect(2, 0, 12, 48, 6, Paint::Solid(Pixel::Hex(0xb89a74c0))); });
    flat("white", 4, 4, kWhite);

    // Icons.
    ui("icon_heart", 64, 64, 0, [&](Painter& p) {
        Heart(p, {32, 30}, 24,
              Paint::Radial(Pixel::Hex(0xff8a9aff), Pixel::Hex(0xd3173aff), {24, 22}, 34)
                  .Outlined(3, Pixel::Hex(0x7d0a20ff)));
    });
    ui("icon_gem", 64, 64, 0, [&](Painter& p) {
        PaintPoint gem[] = {{14, 22}, {24, 10}, {40, 10}, {50, 22}, {32, 56}};
        p.Polygon(gem, Paint::Vertical(Pixel::Hex(0x9ef7ffff), Pixel::Hex(0x1f8fd8ff), 10, 56)
                           .Outlined(3, Pixel::Hex(0x0d4c7aff)));
        p.Line({16, 22}, {48, 22}, 2.5f, Paint::Solid(Pixel::Hex(0x0d4c7aff)));
    });
    ui("icon_coin", 64, 64, 0, [&](Painter& p) {
        p.Circle({32, 32}, 26,
                 Paint::Radial(Pixel::Hex(0xfff0a0ff), Pixel::Hex(0xe09a10ff), {25, 24}, 34)
                     .Outlined(3, Pixel::Hex(0x8a5a00ff)));
        p.Ring({32, 32}, 17, 3, Paint::Solid(Pixel::Hex(0xc07d00ff)));
    });
    ui("icon_gear", 64, 64, 0, [&](Painter& p) {
        Gear(p, {32, 32}, 26,
             Paint::Solid(Pixel::Hex(0xf2eee6ff)).Outlined(3, Pixel::Hex(0x3a3450ff)));
    });
    // Shared by two icons: white on the round close button, and alone in red.
    auto cross = [&](Painter& p, Pixel color) {
        p.Line({18, 18}, {46, 46}, 9, Paint::Solid(color));
        p.Line({46, 18}, {18, 46}, 9, Paint::Solid(color));
    };
    ui("icon_close", 64, 64, 0, [&](Painter& p) {
        p.Circle({32, 32}, 28,
                 Paint::Vertical(Pixel::Hex(0xff7a6eff), Pixel::Hex(0xd1302aff), 4, 60)
                     .Outlined(3, Pixel::Hex(0x7a1410ff)));
        cross(p, kWhite);
    });
    ui("icon_cross", 64, 64, 0, [&](Painter& p) { cross(p, Pixel::Hex(0xe8463cff)); });
    ui("icon_check", 64, 64, 0, [&](Painter& p) {
        p.Polyline(std::vector<PaintPoint>{{12, 34}, {26, 48}, {52, 16}}, 10,
                   Paint::Solid(Pixel::Hex(0x3fbf45ff)).Outlined(2.5f, Pixel::Hex(0x1d6a22ff)));
    });
    ui("icon_back", 64, 64, 0, [&](Painter& p) {
        PaintPoint arrow[] = {{8, 32}, {30, 10}, {30, 24}, {56, 24}, {56, 40}, {30, 40}, {30, 54}};
        p.Polygon(arrow, Paint::Solid(kWhite).Outlined(3, kInk));
    });
    ui("icon_plus", 64, 64, 0, [&](Painter& p) {
        p.Circle({32, 32}, 26,
                 Paint::Solid(Pixel::Hex(0x4cc44eff)).Outlined(3, Pixel::Hex(0x23752aff)));
        p.Line({32, 18}, {32, 46}, 8, Paint::Solid(kWhite)),
            p.Line({18, 32}, {46, 32}, 8, Paint::Solid(kWhite));
    });
    // The sound waves are whole rings, painted first so that the speaker covers the part of them
    // behind it.
    ui("icon_sound", 64, 64, 0, [&](Painter& p) {
        p.Ring({34, 32}, 14, 4, Paint::Solid(kWhite)),
            p.Ring({34, 32}, 23, 4, Paint::Solid(kWhite.WithAlpha(0.8f)));
        PaintPoint speaker[] = {{8, 24}, {20, 24}, {34, 10}, {34, 54}, {20, 40}, {8, 40}};
        p.Polygon(speaker, Paint::Solid(kWhite).Outlined(3, kInk));
    });
    ui("icon_music", 64, 64, 0, [&](Painter& p) {
        p.Line({26, 48}, {26, 12}, 5, Paint::Solid(kWhite)),
            p.Line({48, 42}, {48, 8}, 5, Paint::Solid(kWhite));
        p.Line({26, 12}, {48, 8}, 8, Paint::Solid(kWhite));
        p.Ellipse({20, 48}, 9, 7, Paint::Solid(kWhite).Outlined(2, kInk)),
            p.Ellipse({42, 42}, 9, 7, Paint::Solid(kWhite).Outlined(2, kInk));
    });
    ui("icon_fullscreen", 64, 64, 0, [&](Painter& p) {
        const Paint edge = Paint::Solid(kWhite).Outlined(2, kInk);
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                // The signs pick one of four corners, and both arms run back toward the middle.
                // For sx and sy of -1 the corner is (10, 12) with arms to (10, 24) and (22, 12).
                const PaintPoint corner{32 + sx * 22, 32 + sy * 20};
                p.Polyline(
                    std::vector<PaintPoint>{
                        {corner.x, corner.y - sy * 12}, corner, {corner.x - sx * 12, corner.y}},
                    6, edge);
            }
        p.RoundRect(22, 22, 20, 20, 3, Paint::Solid(kWhite.WithAlpha(0.8f)));
    });
    ui("icon_shapes", 64, 64, 0, [&](Painter& p) {
        const Paint edge = Paint::Solid(kWhite).Outlined(2.5f, kInk);
        p.Circle({18, 20}, 11, edge);
        p.RoundRect(36, 9, 21, 21, 4, edge);
        p.RegularPolygon({20, 46}, 13, 3, 0, edge);
        p.Star({46, 45}, 13, 6, 5, 0, edge);
    });
    ui("icon_clock", 64, 64, 0, [&](Painter& p) {
        p.Circle({32, 32}, 26, Paint::Solid(kWhite).Outlined(5, Pixel::Hex(0x3a86eeff)));
        p.Line({32, 32}, {32, 16}, 5, Paint::Solid(kInk)),
            p.Line({32, 32}, {43, 38}, 5, Paint::Solid(kInk));
    });
    ui("icon_hand", 64, 64, 0, [&](Painter& p) {
        Paint skin = Paint::Solid(Pixel::Hex(0xffe0c2ff)).Outlined(3, Pixel::Hex(0x8a5a3aff));
        p.RoundRect(16, 28, 34, 32, 12, skin);
        // Painted after the palm, so the finger's outline shows where it lies over it.
        p.RoundRect(22, 4, 12, 38, 6, skin);
    });
    ui("icon_pause", 64, 64, 0, [&](Painter& p) {
        p.RoundRect(16, 12, 12, 40, 4, Paint::Solid(kWhite).Outlined(3, kInk));
        p.RoundRect(36, 12, 12, 40, 4, Paint::Solid(kWhite).Outlined(3, kInk));
    });
    ui("icon_trophy", 64, 64, 0, [&](Painter& p) {
        Paint gold = Paint::Vertical(Pixel::Hex(0xfff09aff), Pixel::Hex(0xe09a10ff), 6, 50)
                         .Outlined(3, Pixel::Hex(0x8a5a00ff));
        // The handles are full rings behind the cup, which then covers their inner parts.
        p.Ring({14, 22}, 8, 4, Paint::Solid(Pixel::Hex(0xe09a10ff))),
            p.Ring({50, 22}, 8, 4, Paint::Solid(Pixel::Hex(0xe09a10ff)));
        PaintPoint cup[] = {{14, 8}, {50, 8}, {44, 36}, {20, 36}};
        p.Polygon(cup, gold);
        p.RoundRect(26, 36, 12, 10, 2, gold), p.RoundRect(16, 46, 32, 10, 4, gold);
    });
    ui("icon_user", 64, 64, 0, [&](Painter& p) {
        Paint body = Paint::Solid(kWhite).Outlined(3, kInk);
        p.Circle({32, 22}, 13, body);
        p.RoundRect(12, 38, 40, 22, 11, body);
    });
    ui("icon_shield", 64, 64, 0, [&](Painter& p) {
        PaintPoint shield[] = {{32, 4}, {56, 14}, {52, 40}, {32, 60}, {12, 40}, {8, 14}};
        p.Polygon(shield, Paint::Vertical(Pixel::Hex(0x7ab8ffff), Pixel::Hex(0x2a5fc0ff), 4, 60)
                              .Outlined(3, Pixel::Hex(0x12306aff)));
    });

    // The level screen: the score bar, the boost buttons and their marks.
    ui("bar_back", 64, 28, 13, [&](Painter& p) {
        p.RoundRect(0, 0, 64, 28, 13,
                    Paint::Vertical(Pixel::Hex(0x3a2a55ff), Pixel::Hex(0x5a4478ff), 0, 28)
                        .Outlined(3, Pixel::Hex(0x24163aff)));
    });
    // Every column of this picture is alike and its ends are square, so the bar can be cut or
    // stretched to any length without showing it.
    ui("bar_fill", 64, 20, 0, [&](Painter& p) {
        p.RoundRect(0, 0, 64, 20, 0,
                    Paint::Vertical(Pixel::Hex(0xfff07aff), Pixel::Hex(0xf59a12ff), 0, 20));
        p.RoundRect(0, 3, 64, 5, 0, Paint::Solid(kWhite.WithAlpha(0.4f)));
    });
    ui("badge", 40, 40, 0, [&](Painter& p) {
        p.Circle({20, 20}, 18,
                 Paint::Vertical(Pixel::Hex(0xff6f91ff), Pixel::Hex(0xd8336aff), 2, 38)
                     .Outlined(3, kWhite));
    });
    ui("boost_ring", 120, 120, 0, [&](Painter& p) {
        // Two rings of the same radius: the narrow white one makes a bright core in the yellow
        // one.
        p.Ring({60, 60}, 54, 9, Paint::Solid(Pixel::Hex(0xfff36aff)));
        p.Ring({60, 60}, 54, 3, Paint::Solid(Pixel::Hex(0xffffffff)));
    });
    ui("boost_moves", 64, 64, 0, [&](Painter& p) {  // the button writes "+5" over it
        p.Circle({32, 32}, 27,
                 Paint::Radial(Pixel::Hex(0x9ef09aff), Pixel::Hex(0x2f9a3aff), {26, 24}, 34)
                     .Outlined(3, Pixel::Hex(0x1d5a22ff)));
    });
    ui("boost_time", 64, 64, 0, [&](Painter& p) {
        p.Circle({32, 34}, 25, Paint::Solid(kWhite).Outlined(5, Pixel::Hex(0x3a86eeff)));
        p.RoundRect(26, 2, 12, 8, 3, Paint::Solid(Pixel::Hex(0x3a86eeff)));
        p.Line({32, 34}, {32, 18}, 5, Paint::Solid(kInk)),
            p.Line({32, 34}, {44, 40}, 5, Paint::Solid(kInk));
    });
    ui("boost_bomb", 64, 64, 0, [&](Painter& p) { Bomb(p, {30, 36}, 42); });
    ui("boost_area", 64, 64, 0, [&](Painter& p) {
        // Eight rays, 45 degrees apart, each from 18 to 30 units from the middle. The disc of
        // radius 16 comes afterwards, over their inner ends.
        for (int i = 0; i < 8; ++i) {
            float a = i * kPi / 4;
            p.Line({32 + 18 * std::cos(a), 34 + 18 * std::sin(a)},
                   {32 + 30 * std::cos(a), 34 + 30 * std::sin(a)}, 4,
                   Paint::Solid(Pixel::Hex(0xffb02eff)));
        }
        p.Circle({32, 34}, 16,
                 Paint::Radial(Pixel::Hex(0xff8a5aff), Pixel::Hex(0xc8281eff), {27, 29}, 20)
                     .Outlined(3, Pixel::Hex(0x6a0f0aff)));
    });
    ui("boost_free", 64, 64, 0, [&](Painter& p) {
        Paint arrow = Paint::Solid(Pixel::Hex(0xffe14aff)).Outlined(3, Pixel::Hex(0x8a5a00ff));
        PaintPoint right[] = {{6, 22}, {38, 22}, {38, 10}, {58, 28}, {38, 46}, {38, 34}, {6, 34}};
        p.Polygon(right, arrow);
        p.Star({16, 50}, 9, 4, 5, 0, Paint::Solid(kWhite));
    });

    // Effects of the level: the tutorial hand, a marmalade fly, the trail of a left-over move.
    world("tutorial_hand", 100, 116, [&](Painter& p) {
        Paint skin = Paint::Vertical(Pixel::Hex(0xffeedeff), Pixel::Hex(0xf2c49aff), 0, 116)
                         .Outlined(4.5f, Pixel::Hex(0x7a4a2aff));
        p.RoundRect(14, 4, 22, 68, 11, skin);   // the pointing finger, its tip at the top left
        p.RoundRect(10, 48, 76, 58, 22, skin);  // the fist
        for (float x : {40.0f, 57.0f})
            p.Line({x, 54}, {x, 74}, 3.5f, Paint::Solid(Pixel::Hex(0xb07a52ff)));
        p.RoundRect(18, 106, 62, 9, 4, Paint::Solid(Pixel::Hex(0x3a86eeff)));
    });
    world("marmalade_fly", 88, 80, [&](Painter& p) {
        Wings(p, {44, 48}, 44);
        p.Circle({44, 48}, 22,
                 Paint::Radial(Pixel::Hex(0xff9ac2ff), Pixel::Hex(0xc8286aff), {36, 40}, 28)
                     .Outlined(4, Pixel::Hex(0x6a0f38ff)));
        p.Ellipse({36, 40}, 8, 5, Paint::Solid(kWhite.WithAlpha(0.7f)));
    });
    world("win_trail", 50, 50, [&](Painter& p) {
        // The glow fades to no alpha at its edge, so copies laid along a path blend into one
        // another without visible rims.
        p.Circle({25, 25}, 24,
                 Paint::Radial(Pixel::Hex(0xfff6a8e0), Pixel::Hex(0xffb02e00), {25, 25}, 24));
        p.Star({25, 25}, 15, 6, 5, 0, Paint::Solid(kWhite));
    });

    // Particles, tinted by the effect.
    world("particle_dot", 32, 32, [&](Painter& p) {
        p.Circle({16, 16}, 15, Paint::Radial(kWhite, kWhite.WithAlpha(0), {16, 16}, 15));
    });
    world("particle_star", 32, 32, [&](Painter& p) {
        p.Star({16, 16}, 15, 6, 4, 0, Paint::Solid(kWhite));
    });
    // Gets the scale of the world pictures, so it has to run again with each Repaint, as the rest
    // does.
    ProgressArt::Paint(*this, ws, ppu);
}

}  // namespace Toffola::Scenes

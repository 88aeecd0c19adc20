/*
 * Computes, without touching any scene object, where the cards and the board go for a given screen
 * and field. Compute tests which arrangements have readable text, has Arrange work out the
 * candidates, and keeps the one with the larger board scale. Arrange places cards in canvas units,
 * turns the room they leave into pixels, and fits the field into it.
 */
#include "scenes/LevelScreenLayout.h"

#include <algorithm>

namespace Toffola::Scenes {

using Platform::Rect;
using Platform::Vector2;

namespace {

// Card sizes in canvas units: portrait (limit, score, target in a row; boosts below) and
// landscape (score over limit on the left, target over boosts on the right).
constexpr std::array<Vector2, LevelScreenLayout::kCards> kPortrait{
    {{180, 190}, {320, 190}, {190, 190}, {700, 130}}};
// Both landscape columns share this width, and the room between them is computed from it.
constexpr float kColumn = 340;
constexpr std::array<Vector2, LevelScreenLayout::kCards> kLandscape{
    {{kColumn, 160}, {kColumn, 190}, {kColumn, 190}, {kColumn, 250}}};

}  // namespace

Rect LevelScreenLayout::ToScreen(const Rect& c) const {
    return {c.x * canvasScale, c.y * canvasScale, c.width * canvasScale, c.height * canvasScale};
}

Rect LevelScreenLayout::ToCanvas(const Rect& s) const {
    return {s.x / canvasScale, s.y / canvasScale, s.width / canvasScale, s.height / canvasScale};
}

LevelScreenLayout LevelScreenLayout::Arrange(Vector2 screen, Vector2 field, bool landscape,
                                             bool cardsShown) {
    LevelScreenLayout l;
    l.landscape = landscape;
    l.cardsShown = cardsShown;
    l.reference = landscape ? kLandscapeReference : kPortraitReference;
    // The smaller ratio makes the whole reference fit: 1920 x 1080 in landscape gives min(2,
    // 1.125) = 1.125, and the canvas grows to about 1707 x 960.
    l.canvasScale = std::min(screen.x / l.reference.x, screen.y / l.reference.y);
    l.canvasSize = {screen.x / l.canvasScale, screen.y / l.canvasScale};
    const float w = l.canvasSize.x, h = l.canvasSize.y, m = kMargin;
    Rect room;  // canvas units
    if (!landscape) {
        const auto& s = kPortrait;
        const float row = s[Limit].x + s[Score].x + s[Target].x + 2 * m;
        // `top` is the lower edge of the card row, as y runs upward. The row is 180 + 320 + 190 +
        // 16 = 706 wide, so on a 720 canvas it starts at 7.
        float x = (w - row) / 2, top = h - m - s[Score].y;
        l.cards[Limit] = {x, top, s[Limit].x, s[Limit].y};
        x += s[Limit].x + m;
        l.cards[Score] = {x, top, s[Score].x, s[Score].y};
        x += s[Score].x + m;
        l.cards[Target] = {x, top, s[Target].x, s[Target].y};
        l.cards[Boosts] = {(w - s[Boosts].x) / 2, m, s[Boosts].x, s[Boosts].y};
        const float bottom = m + s[Boosts].y + m;
        room = Rect::MinMaxRect(m, bottom, w - m, top - m);
    } else {
        const auto& s = kLandscape;
        const float left = m, right = w - m - kColumn;
        l.cards[Score] = {left, h - m - s[Score].y, s[Score].x, s[Score].y};
        l.cards[Limit] = {left, l.cards[Score].y - m - s[Limit].y, s[Limit].x, s[Limit].y};
        l.cards[Target] = {right, h - m - s[Target].y, s[Target].x, s[Target].y};
        l.cards[Boosts] = {right, l.cards[Target].y - m - s[Boosts].y, s[Boosts].x, s[Boosts].y};
        room = Rect::MinMaxRect(left + kColumn + m, m, right - m, h - m);
    }
    if (cardsShown) {
        l.room = l.ToScreen(room);
    } else {
        const float b = kBareMargin;
        // The max keeps the rectangle from turning inside out on a tiny screen.
        l.room = Rect::MinMaxRect(b, b, std::max(b, screen.x - b), std::max(b, screen.y - b));
    }
    const float rw = std::max(1.0f, l.room.width), rh = std::max(1.0f, l.room.height);
    const float fw = std::max(field.x, 0.1f) + 2 * kFieldMargin;
    const float fh = std::max(field.y, 0.1f) + 2 * kFieldMargin;
    // The tighter axis decides, so the field fits whole: a 9 x 9 field counts as 9.6 with its
    // margins, and a 960 x 1200 room gives 100 pixels per unit.
    l.pixelsPerUnit = std::max(1e-3f, std::min(rw / fw, rh / fh));
    const Vector2 centre = l.room.center();
    const float bw = field.x * l.pixelsPerUnit, bh = field.y * l.pixelsPerUnit;
    l.board = {centre.x - bw / 2, centre.y - bh / 2, bw, bh};
    return l;
}

LevelScreenLayout LevelScreenLayout::Compute(Vector2 screen, Vector2 field) {
    screen = {std::max(screen.x, 1.0f), std::max(screen.y, 1.0f)};
    auto readable = [&](Vector2 reference) {
        const float scale = std::min(screen.x / reference.x, screen.y / reference.y);
        // Needs a scale of at least 0.5, which is 360 x 640 pixels in portrait and 480 x 480 in
        // landscape.
        return scale * kSmallestText >= kReadablePixels;
    };
    const bool portraitReadable = readable(kPortraitReference);
    // Portrait is the fallback, so it is arranged even when unreadable, then with its cards
    // hidden.
    LevelScreenLayout portrait = Arrange(screen, field, false, portraitReadable);
    if (!readable(kLandscapeReference)) return portrait;
    LevelScreenLayout landscape = Arrange(screen, field, true, true);
    // A room squeezed to nothing between the columns never wins.
    if (landscape.room.width <= 0 || landscape.room.height <= 0) return portrait;
    // A tie stays in portrait.
    if (!portraitReadable || landscape.pixelsPerUnit > portrait.pixelsPerUnit) return landscape;
    return portrait;
}

}  // namespace Toffola::Scenes

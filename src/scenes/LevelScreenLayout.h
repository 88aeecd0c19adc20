#pragma once

#include <array>

#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"

namespace Toffola::Scenes {

// Where the level screen's cards and the board go on a screen of a given size. Portrait puts
// the limit, score and target cards in a row above the board and the boost card below it;
// landscape puts them in two columns beside it; of the arrangements whose text can be read,
// the one that gives the board more pixels wins. Cards are laid out in canvas units of the
// level screen's canvases (the arrangement's reference size fitted into the screen); when no
// arrangement's smallest text can be read the cards are hidden and the board takes the whole
// screen. The board is the field fitted, whole and centred,
// into the room the shown cards leave, never under them.
struct LevelScreenLayout {
    enum Card { Limit, Score, Target, Boosts, kCards };

    // The canvas size fitted into the screen in each arrangement.
    static constexpr Platform::Vector2 kPortraitReference{720.0f, 1280.0f};
    static constexpr Platform::Vector2 kLandscapeReference{960.0f, 960.0f};
    // The smallest text of a card, in canvas units, and the fewest pixels it may have.
    static constexpr float kSmallestText = 20.0f;
    static constexpr float kReadablePixels = 10.0f;
    static constexpr float kMargin = 8.0f;       // canvas units around and between cards
    static constexpr float kFieldMargin = 0.3f;  // world units around the field
    static constexpr float kBareMargin = 4.0f;   // pixels around the field without cards

    bool landscape = false;
    bool cardsShown = false;
    Platform::Vector2 reference = kPortraitReference;
    float canvasScale = 1.0f;  // screen pixels per canvas unit
    Platform::Vector2 canvasSize;
    // Each card's box in canvas units, from the canvas's bottom left.
    std::array<Platform::Rect, kCards> cards{};
    // The room left to the board and the field's box in it, in screen pixels (bottom left).
    Platform::Rect room;
    Platform::Rect board;
    float pixelsPerUnit = 1.0f;  // of the world, for the field to fill `board`

    // `screen` in pixels; `field` the field's squares in world units.
    static LevelScreenLayout Compute(Platform::Vector2 screen, Platform::Vector2 field);
    // A box of canvas units as screen pixels.
    Platform::Rect ToScreen(const Platform::Rect& canvasBox) const;
    Platform::Rect ToCanvas(const Platform::Rect& screenBox) const;

  private:
    static LevelScreenLayout Arrange(Platform::Vector2 screen, Platform::Vector2 field,
                                     bool landscape, bool cardsShown);
};

}  // namespace Toffola::Scenes

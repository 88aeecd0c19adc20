#pragma once

#include "platform/core/Color.h"

namespace Toffola::Platform {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class TextAlign { Left, Center, Right };

// What a label asks of the text drawer.
struct TextStyle {
    int size = 24;    // in units of `scale` pixels, as are the markup's <size=...> values
    float scale = 1;  // pixels per unit
    Color color = Color::white();
    bool bold = false;
    TextAlign align = TextAlign::Center;
    int wrapWidth = 0;  // pixels; 0 keeps each line whole
    int outline = 0;    // pixels of outline around the glyphs
    Color outlineColor = Color::black();
    bool operator==(const TextStyle&) const = default;
};

}  // namespace Toffola::Platform

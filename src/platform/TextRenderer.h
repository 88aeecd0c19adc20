#pragma once

#include <string>

#include "platform/Bitmap.h"
#include "platform/Color.h"
#include "platform/FontLibrary.h"

namespace Toffola::Platform {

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

// Lays out rich text (see RichText) in lines, wrapping at spaces, and draws it into an image
// just large enough to hold it.
class TextRenderer {
  public:
    explicit TextRenderer(FontLibrary& fonts) : fonts_(fonts) {}

    // An empty image when there is nothing to draw or no font.
    Bitmap Render(const std::string& markup, const TextStyle& style);

  private:
    FontLibrary& fonts_;
};

}  // namespace Toffola::Platform

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"

namespace Toffola::Platform {

// A stretch of text with one style.
struct TextRun {
    std::string text;
    bool bold = false;
    Color color;
    int size = 0;  // pixels
    bool operator==(const TextRun&) const = default;
};

// The label markup: <b>...</b>, <color=NAME|#RGB|#RRGGBB|#RRGGBBAA>...</color> and
// <size=N|N%>...</size>, nested in any order; values may be quoted. A tag that is not one of
// these, or a closing tag with nothing open of its kind, is shown as written.
class RichText {
  public:
    // Splits the markup into runs; neighbouring runs of one style are merged, empty runs dropped.
    static std::vector<TextRun> Parse(std::string_view markup, Color baseColor, int baseSize);
    // The text without any recognised tag.
    static std::string Strip(std::string_view markup);
    // A colour value as the markup writes it; false for an unknown name or bad hex.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace Toffola::Platform

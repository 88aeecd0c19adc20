#pragma once

#include <string>

#include "platform/draw/TextStyle.h"
#include "platform/ui/Graphic.h"

namespace Toffola::Platform {

// A UI label. `text` may carry the markup <b>, <color=...> and <size=...>; sizes are canvas
// units. Lines wrap at the box width unless `wrap` is off. Labels are not raycast targets
// unless asked.
class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 32;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float outline = 0;  // canvas units
    Color outlineColor = Color::FromBytes(60, 30, 70);
    bool showCaret = false;  // a text input's caret after the last character

    void Emit(const UIPlacement& place, int screenHeight, DrawList& out) const override;
};

}  // namespace Toffola::Platform

/*
 * Packs the label's text and style into one draw command, scaling the outline to pixels but
 * passing fontSize in canvas units beside the scale.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/draw/DrawSystem.h"

namespace Toffola::Platform {

void Text::Emit(const UIPlacement& place, int screenHeight, DrawList& out) const {
    if (text.empty() && !showCaret) return;
    DrawCommand cmd = Base(place, screenHeight, color * tint);
    if (cmd.color.a <= 0) return;
    cmd.kind = DrawCommand::Kind::Text;
    // Points at the member without copying, so the label must outlive the use of the draw list.
    cmd.text = &text;
    // Read as row times three plus column: 5 gives column 2 (Right) and row 1.
    int anchor = static_cast<int>(alignment);
    cmd.style.size = fontSize;
    cmd.style.scale = place.scale;
    cmd.style.color = cmd.color;
    cmd.style.bold = bold;
    cmd.style.align = anchor % 3 == 0   ? TextAlign::Left
                      : anchor % 3 == 1 ? TextAlign::Center
                                        : TextAlign::Right;
    cmd.style.wrapWidth = wrap ? static_cast<int>(cmd.rect.width) : 0;
    cmd.style.outline = static_cast<int>(std::lround(outline * place.scale));
    cmd.style.outlineColor =
        Color(outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * place.alpha);
    cmd.verticalAlign = anchor / 3;
    cmd.caret = showCaret;
    out.push_back(cmd);
}

}  // namespace Toffola::Platform

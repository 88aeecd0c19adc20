/*
 * Queues one text command whose oversized box is placed so that the anchor point falls on its
 * matching edge or centre. Sizes follow the camera's pixels per unit and the object's vertical
 * scale.
 */
#include "platform/draw/TextMesh.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace Toffola::Platform {

void TextMesh::Emit(const DrawContext& context) const {
    if (text.empty() || color.a <= 0) return;
    Vector3 scale = transform()->lossyScale();
    float ppu = context.pixelsPerUnit() * std::fabs(scale.y);
    float lineHeight = characterSize * ppu;
    // Text under two pixels high is skipped.
    if (lineHeight < 2) return;
    Vector2 at = context.ToWindow(transform()->position());
    // TextAnchor runs row by row, so a % 3 is the column and a / 3 the row: LowerCenter is 7,
    // giving column 1 and row 2.
    int a = static_cast<int>(anchor);
    // A box around the point: text anchored at its left, centre or right, top, middle or bottom.
    float width = 4096;
    float x = a % 3 == 0 ? at.x : a % 3 == 1 ? at.x - width / 2 : at.x - width;
    float y = a / 3 == 0 ? at.y : a / 3 == 1 ? at.y - lineHeight : at.y - 2 * lineHeight;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.rect = Rect(x, y, width, 2 * lineHeight);
    // Only a pointer is stored, so this string must outlive the command.
    cmd.text = &text;
    cmd.color = color;
    cmd.style.size = 100;
    // At size 100 a line is about 116 units, so a 58 pixel line gives scale 0.5.
    cmd.style.scale = lineHeight / 116.0f;  // DejaVu's line is about 1.16 of its size
    cmd.style.color = color;
    cmd.style.bold = bold;
    cmd.style.align = a % 3 == 0   ? TextAlign::Left
                      : a % 3 == 1 ? TextAlign::Center
                                   : TextAlign::Right;
    cmd.style.outline = static_cast<int>(std::lround(outline * ppu));
    cmd.style.outlineColor = outlineColor;
    cmd.verticalAlign = a / 3;
    cmd.sortingLayer = sortingLayerID();
    cmd.sortingOrder = sortingOrder;
    context.out->push_back(cmd);
}

}  // namespace Toffola::Platform

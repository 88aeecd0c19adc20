#pragma once

#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"
#include "platform/draw/Sprite.h"
#include "platform/draw/TextStyle.h"

namespace Toffola::Platform {

// One thing to draw, in window pixels with the origin at the top left and y growing downward
// (the window's own convention; input and cameras use the bottom left). Pointers are valid for
// the frame the list was built in.
struct DrawCommand {
    enum class Kind { Quad, Sliced, Text, Polyline };
    Kind kind = Kind::Quad;
    const Sprite* sprite = nullptr;  // Quad/Sliced; none draws plain colour
    Vector2 corners[4];              // Quad: top left, top right, bottom right, bottom left
    Vector2 uv0{0, 0}, uv1{1, 1};    // Quad: the part of the sprite shown
    Rect rect;                       // Sliced and Text: the box (x, y is its top left)
    float sliceScale = 1;            // Sliced: window pixels per sprite pixel of the border
    Color color = Color::white();
    bool clipped = false;
    Rect clip;  // top left, size
    // Text.
    const std::string* text = nullptr;
    TextStyle style;
    int verticalAlign = 1;  // 0 top, 1 middle, 2 bottom
    bool caret = false;     // a caret after the text
    // Polyline: widths and colours run from the first point to the last.
    std::vector<Vector2> points;
    float startWidth = 1, endWidth = 1;
    Color endColor = Color::white();
    // Where it came from, for tests and debugging.
    int sortingLayer = 0;
    int sortingOrder = 0;
};

using DrawList = std::vector<DrawCommand>;

}  // namespace Toffola::Platform

#pragma once

#include <string>

#include "platform/draw/Renderer.h"
#include "platform/draw/TextStyle.h"

namespace Toffola::Platform {

// A label in the world (a time bomb's counter, a floating score): drawn at its object's
// position in the sorting of world renderers, `characterSize` world units high, centred
// unless anchored otherwise. Markup as in Text.
class TextMesh : public Renderer {
  public:
    std::string text;
    float characterSize = 0.5f;  // world units per line
    Color color = Color::white();
    bool bold = true;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    float outline = 0.04f;  // world units
    Color outlineColor = Color::FromBytes(40, 20, 50);

    void Emit(const DrawContext& context) const override;
};

}  // namespace Toffola::Platform

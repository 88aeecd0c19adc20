#pragma once

#include "platform/draw/Sprite.h"
#include "platform/ui/Graphic.h"

namespace Toffola::Platform {

// A UI picture: stretched, nine-sliced (panels, buttons), or filled from the left (bars).
// Without a sprite it is a plain colour box.
class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    SpritePtr sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    float fillAmount = 1;  // Filled: the part shown, from the left

    void Emit(const UIPlacement& place, int screenHeight, DrawList& out) const override;
};

}  // namespace Toffola::Platform

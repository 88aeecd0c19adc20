#pragma once

#include "platform/core/Ref.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Sprite.h"
#include "platform/draw/SpriteMask.h"

namespace Toffola::Platform {

// Draws a sprite at its object's position, rotation and scale, tinted by `color`. On the
// "Item mask" sorting layer it shows only inside the nearest SpriteMask above it.
class SpriteRenderer : public Renderer {
  public:
    SpritePtr sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    // The sprite's box in world units (none: a zero box at the position).
    Rect bounds() const;
    void OnEnable() override;
    void Emit(const DrawContext& context) const override;

  private:
    mutable Ref<SpriteMask> mask_;
    mutable bool maskSearched_ = false;
};

}  // namespace Toffola::Platform

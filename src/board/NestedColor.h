#pragma once

#include <vector>

#include "board/IColorChangable.h"
#include "platform/core/Behaviour.h"
#include "platform/draw/Sprite.h"

namespace Toffola::Scripts::Items {

// A child picture that follows its item's colour with pictures of its own.
class NestedColor : public Platform::Behaviour, public IColorChangable {
  public:
    std::vector<Platform::SpritePtr> Sprites;

    // Takes the current level's picture set from the colour component above.
    void Start() override;
    void OnColorChanged(int color) override;
};

}  // namespace Toffola::Scripts::Items

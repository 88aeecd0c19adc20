#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/draw/Sprite.h"

namespace Toffola::Platform {
class SpriteRenderer;
}

namespace Toffola::Scripts::Items {

class Item;

// Pictures by colour for one level (level 0 counts as 1).
struct SpritePerLevel {
    int level = 1;
    std::vector<Platform::SpritePtr> Sprites;
};

// The colour of a coloured item: its index and the pictures that show it, per level.
class IColorableComponent : public Platform::Behaviour {
  public:
    int color = 0;
    std::vector<SpritePerLevel> Sprites;
    Platform::SpritePtr randomEditorSprite;
    // Shows the colour picture; the first renderer among the component's children when unset.
    Platform::Ref<Platform::SpriteRenderer> directSpriteRenderer;
    bool RandomColorOnCreate = true;

    void Awake() override;
    // A colourless item (not Combinable) takes the object's identity as its colour.
    void OnEnable() override;

    // The picture set of level `level`: the first entry of that level, else the first entry.
    const std::vector<Platform::SpritePtr>& GetSprites(int level) const;
    // Takes colour `c` when the current level's set has a picture for it; a MULTICOLOR item
    // keeps its colour. Children that follow colours are told.
    void SetColor(int c);
    // Draws a colour for the item's square (ColorGenerator) and sets it, then lets the colour
    // components on the children draw theirs.
    void RandomizeColor();

  private:
    Item* OwnerItem() const;
    Platform::SpriteRenderer* Renderer();
};

}  // namespace Toffola::Scripts::Items

/*
 * Swaps the sprite on its own object when a colour arrives, from a picture list fetched at start.
 */
#include "board/NestedColor.h"

#include "board/IColorableComponent.h"
#include "board/ItemLevel.h"
#include "platform/core/GameObject.h"
#include "platform/draw/SpriteRenderer.h"

namespace Toffola::Scripts::Items {

void NestedColor::Start() {
    auto* parent = gameObject()->parent();
    // The search begins at the parent, so a colour component on this object itself is not the
    // starting point.
    auto* component = parent ? parent->GetComponentInParent<IColorableComponent>(true) : nullptr;
    if (!component) return;
    Sprites = component->GetSprites(ItemLevel::THIS ? ItemLevel::THIS->CurrentLevel() : 1);
}

void NestedColor::OnColorChanged(int color) {
    if (color < 0 || color >= static_cast<int>(Sprites.size())) return;
    if (auto* r = GetComponent<Platform::SpriteRenderer>())
        r->sprite = Sprites[static_cast<std::size_t>(color)];
}

}  // namespace Toffola::Scripts::Items

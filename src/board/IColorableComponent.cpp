/*
 * Gives an item its colour number and the sprite that goes with it. RandomizeColor draws a number
 * and passes it to SetColor, which picks a sprite set by level, records the colour, swaps the
 * sprite and informs the listeners below.
 */
#include "board/IColorableComponent.h"

#include "board/ColorGenerator.h"
#include "board/IColorChangable.h"
#include "board/Item.h"
#include "board/ItemLevel.h"
#include "board/Square.h"
#include "platform/core/GameObject.h"
#include "platform/draw/SpriteRenderer.h"

namespace Toffola::Scripts::Items {

Item* IColorableComponent::OwnerItem() const {
    return GetComponentInParent<Item>(true);
}

Platform::SpriteRenderer* IColorableComponent::Renderer() {
    if (!directSpriteRenderer)
        directSpriteRenderer = GetComponentInChildren<Platform::SpriteRenderer>(true);
    return directSpriteRenderer.Get();
}

void IColorableComponent::Awake() {
    Renderer();
}

void IColorableComponent::OnEnable() {
    Item* item = OwnerItem();
    if (item && !item->Combinable) {
        color = static_cast<int>(GetInstanceID());
        item->AssignColor(color);
    }
}

const std::vector<Platform::SpritePtr>& IColorableComponent::GetSprites(int level) const {
    static const std::vector<Platform::SpritePtr> kNone;
    if (Sprites.empty()) return kNone;
    // Level 0 is treated as level 1; a level without its own set falls back to the first one.
    const int wanted = level == 0 ? 1 : level;
    for (const auto& set : Sprites)
        if (set.level == wanted) return set.Sprites;
    return Sprites.front().Sprites;
}

void IColorableComponent::SetColor(int c) {
    const int level = ItemLevel::THIS ? ItemLevel::THIS->CurrentLevel() : 1;
    const auto& set = GetSprites(level);
    // A colour the set has no sprite for, or an empty set, changes nothing.
    if (c < 0 || c >= static_cast<int>(set.size())) return;
    Item* item = OwnerItem();
    // A MULTICOLOR item keeps its recorded colour; just the sprite and the listeners follow c.
    if (!(item && item->currentType == ItemsTypes::MULTICOLOR)) {
        color = c;
        // Nested components find the same owner, so without this test their separate draws in
        // RandomizeColor would overwrite the item's colour.
        if (item && item->colorableComponent.Get() == this) {
            item->AssignColor(c);
            item->OnColorChanged(c);
        }
    }
    if (auto* r = Renderer()) r->sprite = set[static_cast<std::size_t>(c)];
    for (auto* listener : GetComponentsInChildren<IColorChangable>(true))
        listener->OnColorChanged(c);
}

void IColorableComponent::RandomizeColor() {
    Item* item = OwnerItem();
    const Blocks::Square* sq = item ? item->square.Get() : nullptr;
    if (!sq) return;
    SetColor(ColorGenerator::GenColor(*sq, 6, -1, false));
    for (auto* nested : GetComponentsInChildren<IColorableComponent>(true))
        if (nested != this) nested->SetColor(ColorGenerator::GenColor(*sq, 6, -1, false));
}

}  // namespace Toffola::Scripts::Items

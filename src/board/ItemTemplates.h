#pragma once

#include <functional>
#include <string>
#include <vector>

#include "board/ItemsTypes.h"
#include "platform/draw/Sprite.h"

namespace Toffola::Platform {
class GameObject;
}

namespace Toffola::Scripts::Items {

class Item;

// The pooled item templates: "Item" (the plain piece), one per bonus kind named after the kind
// ("PACKAGE", "VERTICAL_STRIPED", ...), one per ingredient record ("Ingredient_0", ...), and
// the effects "FireworkSplash" and "FireworkSplashMulticolor". Each item template is an object on
// the layer "Item" with a collider, a picture node as its first child and the kind's behaviour;
// its record Resources/Items/<template>.json gives whether it is coloured, its pictures and the
// item's settings.
class ItemTemplates {
  public:
    static constexpr int kColors = 6;  // pictures per colour set

    // Adds the item component of one kind to a template object being built; the bonus kinds'
    // behaviours live with the matching code, which sets them here. A kind with none set is a
    // plain Item that only leaves when destroyed.
    using KindFactory = std::function<Item*(Platform::GameObject& go)>;
    static void SetKind(ItemsTypes type, KindFactory factory);

    // Where a template takes its pictures from, asked by picture name ("item_2",
    // "item_striped_h_2", "item_spiral", "ingredient_0", ...) when the templates are registered;
    // a name it does not know (or no lookup at all) keeps the flat placeholder.
    using SpriteLookup = std::function<Platform::SpritePtr(const std::string& name)>;
    static void SetSpriteLookup(SpriteLookup lookup);

    static void Register();
    // What is wrong with the item records, one line "Items/<name>: <what>" each (Register logs
    // the same lines and keeps the code's values for what it cannot read).
    static std::vector<std::string> CheckRecords();
    // The template name an item of `type` is pooled under (not for ingredients).
    static std::string PoolName(int type);
    // `templatePath` names one of the ingredient templates registered.
    static bool IsIngredient(const std::string& templatePath);
};

}  // namespace Toffola::Scripts::Items

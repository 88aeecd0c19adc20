#include "board/ItemTemplates.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "board/BoardServices.h"
#include "board/IColorableComponent.h"
#include "board/ItemIngredient.h"
#include "board/ItemSimple.h"
#include "board/ItemSpiral.h"
#include "board/ItemSplash.h"
#include "platform/Bitmap.h"
#include "platform/CircleCollider2D.h"
#include "platform/GameObject.h"
#include "platform/LayerMask.h"
#include "platform/SpriteRenderer.h"
#include "platform/Templates.h"

namespace Toffola::Scripts::Items {

namespace {

std::map<ItemsTypes, ItemTemplates::KindFactory>& KindFactories() {
    static std::map<ItemsTypes, ItemTemplates::KindFactory> factories;
    return factories;
}

using Sprites = std::shared_ptr<const std::vector<Platform::SpritePtr>>;

// The settings of one item template.
struct Settings {
    bool combinable = true;
    bool combinableWithBonus = true;
    bool activateByExplosion = true;
    bool staticOnStart = false;
    bool colored = true;
    int scoreForItem = 10;
};

// Flat placeholder pictures, one per colour; the scene's art pass repaints them.
Sprites MakeColorSprites() {
    constexpr std::array<std::uint32_t, ItemTemplates::kColors> kTints{
        0xE53935FF, 0x43A047FF, 0x1E88E5FF, 0xFDD835FF, 0x8E24AAFF, 0xFB8C00FF};
    auto sprites = std::make_shared<std::vector<Platform::SpritePtr>>();
    for (std::size_t i = 0; i < kTints.size(); ++i)
        sprites->push_back(std::make_shared<Platform::Sprite>(
            "item_" + std::to_string(i), Platform::Bitmap(8, 8, Platform::Pixel::Hex(kTints[i])),
            8.0f));
    return sprites;
}

template <class Kind>
Platform::GameObject* MakeItem(Platform::GameObject* parent, const std::string& name,
                               ItemsTypes type, const Settings& s, const Sprites& sprites) {
    auto* go = Platform::GameObject::Create(name, parent);
    if (!go) return nullptr;
    go->layer = Platform::LayerMask::NameToLayer("Item");
    auto* picture = Platform::GameObject::Create("Sprite", go);
    auto* renderer = picture->AddComponent<Platform::SpriteRenderer>();
    renderer->SetSortingLayerName("Item");
    // The collider is scaled with the item (0.42 on the board): about half a square wide.
    go->AddComponent<Platform::CircleCollider2D>()->radius = 1.2f;
    if (s.colored) {
        auto* colour = go->AddComponent<IColorableComponent>();
        colour->Sprites.push_back({1, *sprites});
        colour->directSpriteRenderer = renderer;
        renderer->sprite = sprites->front();
    }
    // The item comes last so that it finds its picture node and colour component when it wakes.
    auto& factories = KindFactories();
    auto made = factories.find(type);
    Item* item =
        made != factories.end() && made->second ? made->second(*go) : go->AddComponent<Kind>();
    item->currentType = type;
    item->Combinable = s.combinable;
    item->CombinableWithBonus = s.combinableWithBonus;
    item->ActivateByExplosion = s.activateByExplosion;
    item->StaticOnStart = s.staticOnStart;
    item->scoreForItem = s.scoreForItem;
    return go;
}

// The template's settings as its record Resources/Items/<name>.json gives them under "Item".
// The code's values stand for a missing record or field; a field of the wrong type is logged
// and left at the code's value.
void ReadSettings(const std::string& name, Settings& s) {
    const std::string path = "Items/" + name;
    auto record = Core::BoardServices::LoadJson(path);
    if (!record || !record->is_object() || !record->contains("Item")) return;
    const nlohmann::json& data = (*record)["Item"];
    if (!data.is_object()) {
        Core::BoardServices::LogError(path + ": \"Item\" must be an object");
        return;
    }
    auto flag = [&](const char* key, bool& out) {
        if (!data.contains(key)) return;
        if (data[key].is_boolean())
            out = data[key].get<bool>();
        else
            Core::BoardServices::LogError(path + ": \"" + key + "\" must be true or false");
    };
    flag("Combinable", s.combinable);
    flag("CombinableWithBonus", s.combinableWithBonus);
    flag("ActivateByExplosion", s.activateByExplosion);
    flag("StaticOnStart", s.staticOnStart);
    if (data.contains("scoreForItem")) {
        if (data["scoreForItem"].is_number_integer() && data["scoreForItem"].get<int>() >= 0)
            s.scoreForItem = data["scoreForItem"].get<int>();
        else
            Core::BoardServices::LogError(path +
                                          ": \"scoreForItem\" must be a whole number, 0 or more");
    }
}

template <class Kind>
void RegisterItem(const std::string& name, ItemsTypes type, Settings s, Sprites sprites) {
    ReadSettings(name, s);
    Platform::Templates::Register(name, [=](Platform::GameObject* parent) {
        return MakeItem<Kind>(parent, name, type, s, sprites);
    });
}

void RegisterSplash(const std::string& name) {
    Platform::Templates::Register(name, [name](Platform::GameObject* parent) {
        auto* go = Platform::GameObject::Create(name, parent);
        if (go) go->AddComponent<ItemSplash>();
        return go;
    });
}

}  // namespace

void ItemTemplates::SetKind(ItemsTypes type, KindFactory factory) {
    KindFactories()[type] = std::move(factory);
}

std::string ItemTemplates::PoolName(int type) {
    const auto kind = static_cast<ItemsTypes>(type);
    return kind == ItemsTypes::NONE ? "Item" : std::string(ItemsTypesNames.Name(kind));
}

bool ItemTemplates::IsIngredient(const std::string& templatePath) {
    const std::string name = Platform::Templates::NameOf(templatePath);
    for (int i = 0; i < kIngredients; ++i)
        if (name == "Ingredient_" + std::to_string(i)) return true;
    return false;
}

void ItemTemplates::Register() {
    const Sprites sprites = MakeColorSprites();
    const Settings plain{};
    const Settings colourless{.colored = false};
    const Settings obstacle{
        .combinable = false, .combinableWithBonus = false, .staticOnStart = true, .colored = false};
    const Settings ingredient{.combinable = false, .combinableWithBonus = false, .colored = false};
    RegisterItem<ItemSimple>("Item", ItemsTypes::NONE, plain, sprites);
    RegisterItem<Item>("VERTICAL_STRIPED", ItemsTypes::VERTICAL_STRIPED, plain, sprites);
    RegisterItem<Item>("HORIZONTAL_STRIPED", ItemsTypes::HORIZONTAL_STRIPED, plain, sprites);
    RegisterItem<Item>("PACKAGE", ItemsTypes::PACKAGE, plain, sprites);
    RegisterItem<Item>("TimeBomb", ItemsTypes::TimeBomb, plain, sprites);
    // A multicolour and a marmalade have no colour of their own: they never match by colour.
    RegisterItem<Item>("MULTICOLOR", ItemsTypes::MULTICOLOR, colourless, sprites);
    RegisterItem<Item>("MARMALADE", ItemsTypes::MARMALADE, colourless, sprites);
    RegisterItem<ItemSpiral>("SPIRAL", ItemsTypes::SPIRAL, obstacle, sprites);
    for (int i = 0; i < kIngredients; ++i)
        RegisterItem<ItemIngredient>("Ingredient_" + std::to_string(i), ItemsTypes::INGREDIENT,
                                     ingredient, sprites);
    RegisterSplash("FireworkSplash");
    RegisterSplash("FireworkSplashMulticolor");
}

}  // namespace Toffola::Scripts::Items

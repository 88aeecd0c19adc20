#include "board/ItemTemplates.h"

#include <algorithm>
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
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/physics/CircleCollider2D.h"

namespace Toffola::Scripts::Items {

namespace {

std::map<ItemsTypes, ItemTemplates::KindFactory>& KindFactories() {
    static std::map<ItemsTypes, ItemTemplates::KindFactory> factories;
    return factories;
}

using Sprites = std::shared_ptr<const std::vector<Platform::SpritePtr>>;

// The collider is scaled with the item (0.42 on the board): about half a square wide.
constexpr float kColliderRadius = 1.2f;

// The items' animation: the move hint's "tip" pops and wiggles the picture node (the item's
// first child). The default state puts the picture back at rest, so an item whose
// animator is reset in the middle of a hint (a cascade starting) is not left askew; then the
// animator idles with nothing to animate.
std::shared_ptr<const Platform::AnimatorController> ItemAnimation() {
    static const auto controller = [] {
        using Property = Platform::AnimationClip::Property;
        using Mode = Platform::AnimatorController::Mode;
        auto rest = std::make_shared<Platform::AnimationClip>("rest", 0.01f);
        rest->AddCurve(Property::Scale, {{0.0f, 1.0f}}, "Sprite");
        rest->AddCurve(Property::Rotation, {{0.0f, 0.0f}}, "Sprite");
        auto tip = std::make_shared<Platform::AnimationClip>("tip", 0.6f);
        tip->AddCurve(Property::Scale,
                      {{0.0f, 1.0f}, {0.12f, 1.28f}, {0.3f, 0.94f}, {0.42f, 1.08f}, {0.55f, 1.0f}},
                      "Sprite");
        tip->AddCurve(Property::Rotation,
                      {{0.0f, 0.0f},
                       {0.1f, 12.0f},
                       {0.2f, -10.0f},
                       {0.3f, 7.0f},
                       {0.4f, -4.0f},
                       {0.5f, 0.0f}},
                      "Sprite");
        auto c = std::make_shared<Platform::AnimatorController>();
        c->AddParameter("tip", Platform::AnimatorController::ParameterType::Trigger);
        c->AddState("Rest", rest);
        c->AddState("Idle", nullptr);
        c->AddState("Tip", tip);
        c->AddTransition("", "Tip", {{Mode::If, "tip"}});
        c->AddTransition("Rest", "Idle", {}, true, 1.0f);
        c->AddTransition("Tip", "Idle", {}, true, 1.0f);
        return c;
    }();
    return controller;
}

// The settings of one item template.
struct Settings {
    bool combinable = true;
    bool combinableWithBonus = true;
    bool activateByExplosion = true;
    bool staticOnStart = false;
    bool colored = true;
    int scoreForItem = 10;
};

ItemTemplates::SpriteLookup& Lookup() {
    static ItemTemplates::SpriteLookup lookup;
    return lookup;
}

// The picture `name` from the lookup; none when there is no lookup or it lacks the name.
Platform::SpritePtr Picture(const std::string& name) {
    const auto& lookup = Lookup();
    return lookup ? lookup(name) : nullptr;
}

// Flat placeholder pictures, one per colour; a window gives painted ones through the lookup.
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

// A colour set of the pictures "<stem>_0".."<stem>_5", each falling back to its placeholder.
Sprites ColorSprites(const Sprites& placeholders, const std::string& stem) {
    if (!Lookup()) return placeholders;
    auto sprites = std::make_shared<std::vector<Platform::SpritePtr>>();
    for (std::size_t i = 0; i < placeholders->size(); ++i) {
        auto found = Picture(stem + "_" + std::to_string(i));
        sprites->push_back(found ? found : (*placeholders)[i]);
    }
    return sprites;
}

Platform::GameObject* MakeItem(Platform::GameObject* parent, const std::string& name,
                               ItemsTypes type, const Settings& s, const Sprites& sprites,
                               const Platform::SpritePtr& picture, float pictureScale) {
    auto* go = Platform::GameObject::Create(name, parent);
    if (!go) return nullptr;
    go->layer = Platform::LayerMask::NameToLayer("Item");
    // The picture node (the first child, at scale 1, which the item's animations move) holds
    // the picture at its painted size.
    auto* node = Platform::GameObject::Create("Sprite", go);
    auto* shown = Platform::GameObject::Create("Picture", node);
    auto* renderer = shown->AddComponent<Platform::SpriteRenderer>();
    if (pictureScale != 1.0f) shown->transform()->SetLocalScale({pictureScale, pictureScale, 1.0f});
    renderer->SetSortingLayerName("Item");
    go->AddComponent<Platform::CircleCollider2D>()->radius = kColliderRadius;
    // Ingredients and spirals are never hinted; an ingredient's animator would also draw its
    // idle offset from the shared random source each time it is placed.
    if (type != ItemsTypes::INGREDIENT && type != ItemsTypes::SPIRAL)
        go->AddComponent<Platform::Animator>()->controller = ItemAnimation();
    if (s.colored) {
        auto* colour = go->AddComponent<IColorableComponent>();
        colour->Sprites.push_back({1, *sprites});
        colour->directSpriteRenderer = renderer;
        renderer->sprite = sprites->front();
    } else if (picture) {
        renderer->sprite = picture;
    }
    // The item comes last so that it finds its picture node and colour component when it wakes.
    auto& factories = KindFactories();
    auto made = factories.find(type);
    Item* item =
        made != factories.end() && made->second ? made->second(*go) : go->AddComponent<Item>();
    item->SetCurrentType(type);
    item->SetCombinable(s.combinable);
    item->CombinableWithBonus = s.combinableWithBonus;
    item->ActivateByExplosion = s.activateByExplosion;
    item->StaticOnStart = s.staticOnStart;
    item->scoreForItem = s.scoreForItem;
    return go;
}

// One item template as its record Resources/Items/<name>.json describes it.
struct Record {
    std::string name;  // the template's, which is the record's
    ItemsTypes type = ItemsTypes::NONE;
    Settings settings;
    std::string art;  // the stem of the colour set, or the one picture of a colourless kind
};

// Reads the record of the template `name` of kind `type`: at the top its "itemType" (which
// must be `type`), whether it is "colored" and its "art"; under "Item" the item's settings. The
// code's values stand for a missing record or key; a key of the wrong type adds one problem
// "Items/<name>: ..." and keeps the code's value.
Record ReadRecord(const std::string& name, ItemsTypes type, std::vector<std::string>& problems) {
    Record r{name, type, Settings{}, ""};
    const std::string path = "Items/" + name;
    auto problem = [&](const std::string& what) { problems.push_back(path + ": " + what); };
    auto text = Core::BoardServices::LoadText(path);
    if (!text) return r;
    auto record = nlohmann::json::parse(*text, nullptr, false);
    if (record.is_discarded() || !record.is_object()) {
        problem("not a JSON object");
        return r;
    }
    auto flag = [&](const nlohmann::json& data, const char* key, bool& out) {
        if (!data.contains(key)) return;
        if (data[key].is_boolean())
            out = data[key].get<bool>();
        else
            problem(std::string("\"") + key + "\" must be true or false");
    };
    if (record.contains("itemType") && ItemsTypesNames.FromJson(record["itemType"]) != type)
        problem("\"itemType\" must be " + std::string(ItemsTypesNames.Name(type)));
    flag(record, "colored", r.settings.colored);
    if (record.contains("art")) {
        if (record["art"].is_string())
            r.art = record["art"].get<std::string>();
        else
            problem("\"art\" must be the name of a picture");
    }
    if (!record.contains("Item")) return r;
    const nlohmann::json& data = record["Item"];
    if (!data.is_object()) {
        problem("\"Item\" must be an object");
        return r;
    }
    Settings& s = r.settings;
    flag(data, "Combinable", s.combinable);
    flag(data, "CombinableWithBonus", s.combinableWithBonus);
    flag(data, "ActivateByExplosion", s.activateByExplosion);
    flag(data, "StaticOnStart", s.staticOnStart);
    if (data.contains("scoreForItem")) {
        if (data["scoreForItem"].is_number_integer() && data["scoreForItem"].get<int>() >= 0)
            s.scoreForItem = data["scoreForItem"].get<int>();
        else
            problem("\"scoreForItem\" must be a whole number, 0 or more");
    }
    return r;
}

// Every item template: one per kind, named as the kind is pooled, and one per record of kind
// INGREDIENT (ingredients are the one kind with several templates, each its own record).
std::vector<Record> ReadRecords(std::vector<std::string>& problems) {
    std::vector<Record> records;
    for (std::size_t k = 0; k < ItemsTypesNames.size(); ++k) {
        const auto type = static_cast<ItemsTypes>(k);
        if (type != ItemsTypes::INGREDIENT)
            records.push_back(
                ReadRecord(ItemTemplates::PoolName(static_cast<int>(k)), type, problems));
    }
    for (const std::string& path : Core::BoardServices::List("Items")) {
        const std::string name = Platform::Templates::NameOf(path);
        if (std::any_of(records.begin(), records.end(),
                        [&](const Record& r) { return r.name == name; }))
            continue;
        auto record =
            nlohmann::json::parse(Core::BoardServices::LoadText(path).value_or(""), nullptr, false);
        const auto type = record.is_object() && record.contains("itemType")
                              ? ItemsTypesNames.FromJson(record["itemType"])
                              : std::nullopt;
        if (type == ItemsTypes::INGREDIENT)
            records.push_back(ReadRecord(name, ItemsTypes::INGREDIENT, problems));
        else
            problems.push_back(path + ": only an ingredient has a record of its own name; " +
                               (type ? std::string(ItemsTypesNames.Name(*type)) +
                                           " is described by Items/" +
                                           ItemTemplates::PoolName(static_cast<int>(*type))
                                     : std::string("\"itemType\" must be INGREDIENT")));
    }
    return records;
}

std::vector<std::string>& IngredientNames() {
    static std::vector<std::string> names;
    return names;
}

void RegisterItem(const Record& record, const Sprites& placeholders) {
    const Settings& s = record.settings;
    const Sprites sprites = s.colored ? ColorSprites(placeholders, record.art) : placeholders;
    const Platform::SpritePtr picture = s.colored ? nullptr : Picture(record.art);
    // Painted pictures are drawn as wide as the collider; the placeholders keep their size.
    const Platform::SpritePtr shown = s.colored ? sprites->front() : picture;
    const float scale =
        Lookup() && shown && shown->size().x > 0 ? 2.0f * kColliderRadius / shown->size().x : 1.0f;
    Platform::Templates::Register(
        record.name, [=, name = record.name, type = record.type](Platform::GameObject* parent) {
            return MakeItem(parent, name, type, s, sprites, picture, scale);
        });
}

void RegisterSplash(const std::string& name) {
    Platform::Templates::Register(name, [name](Platform::GameObject* parent) {
        auto* go = Platform::GameObject::Create(name, parent);
        if (go) go->AddComponent<ItemSplash>();
        return go;
    });
}

template <class Kind>
Item* Add(Platform::GameObject& go) {
    return go.AddComponent<Kind>();
}

}  // namespace

void ItemTemplates::SetSpriteLookup(SpriteLookup lookup) {
    Lookup() = std::move(lookup);
}

void ItemTemplates::SetKind(ItemsTypes type, KindFactory factory) {
    KindFactories()[type] = std::move(factory);
}

std::string ItemTemplates::PoolName(int type) {
    const auto kind = static_cast<ItemsTypes>(type);
    return kind == ItemsTypes::NONE ? "Item" : std::string(ItemsTypesNames.Name(kind));
}

bool ItemTemplates::IsIngredient(const std::string& templatePath) {
    const auto& names = IngredientNames();
    return std::find(names.begin(), names.end(), Platform::Templates::NameOf(templatePath)) !=
           names.end();
}

std::vector<std::string> ItemTemplates::CheckRecords() {
    std::vector<std::string> problems;
    ReadRecords(problems);
    return problems;
}

void ItemTemplates::Register() {
    // The board's own item classes; the bonus kinds' are set by the matching code.
    SetKind(ItemsTypes::NONE, &Add<ItemSimple>);
    SetKind(ItemsTypes::SPIRAL, &Add<ItemSpiral>);
    SetKind(ItemsTypes::INGREDIENT, &Add<ItemIngredient>);
    std::vector<std::string> problems;
    const Sprites sprites = MakeColorSprites();
    IngredientNames().clear();
    for (const Record& record : ReadRecords(problems)) {
        RegisterItem(record, sprites);
        if (record.type == ItemsTypes::INGREDIENT) IngredientNames().push_back(record.name);
    }
    for (const auto& problem : problems)
        Core::BoardServices::LogError(problem);
    RegisterSplash("FireworkSplash");
    RegisterSplash("FireworkSplashMulticolor");
}

}  // namespace Toffola::Scripts::Items

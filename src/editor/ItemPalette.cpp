#include "editor/ItemPalette.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "board/BoardServices.h"
#include "board/ItemTemplates.h"
#include "platform/core/Templates.h"

namespace Toffola::Editor {

using Scripts::Items::ItemsTypes;
using Scripts::Items::ItemsTypesNames;

namespace {

nlohmann::json Record(const std::string& path) {
    const auto text = Scripts::Core::BoardServices::LoadText(path);
    auto record = nlohmann::json::parse(text.value_or(""), nullptr, false);
    return record.is_object() ? record : nlohmann::json::object();
}

void Add(ItemPalette::Kind& kind, const std::string& name, const nlohmann::json& record) {
    kind.records.push_back(name);
    kind.colored = record.value("colored", false);
    kind.art.push_back(record.value("art", std::string("item")));
}

}  // namespace

ItemPalette ItemPalette::Load() {
    ItemPalette palette;
    Kind ingredients;
    ingredients.type = ItemsTypes::INGREDIENT;
    for (const std::string& path : Scripts::Core::BoardServices::List("Items")) {
        const auto record = Record(path);
        if (ItemsTypesNames.FromJson(record.value("itemType", nlohmann::json())) ==
            ItemsTypes::INGREDIENT)
            Add(ingredients, Platform::Templates::NameOf(path), record);
    }
    for (std::size_t k = 0; k < ItemsTypesNames.size(); ++k) {
        const auto type = static_cast<ItemsTypes>(k);
        if (type == ItemsTypes::INGREDIENT) {
            if (!ingredients.records.empty()) palette.kinds_.push_back(ingredients);
            continue;
        }
        Kind kind;
        kind.type = type;
        const std::string name = Scripts::Items::ItemTemplates::PoolName(static_cast<int>(k));
        Add(kind, name, Record("Items/" + name));
        palette.kinds_.push_back(std::move(kind));
    }
    return palette;
}

const ItemPalette::Kind* ItemPalette::Find(ItemsTypes type) const {
    auto it = std::find_if(kinds_.begin(), kinds_.end(),
                           [type](const Kind& k) { return k.type == type; });
    return it == kinds_.end() ? nullptr : &*it;
}

std::string ItemPalette::Picture(ItemsTypes type, int color) const {
    const Kind* kind = Find(type);
    if (!kind || kind->art.empty()) return "item_" + std::to_string(color);
    if (type == ItemsTypes::INGREDIENT) {
        const auto i = static_cast<std::size_t>(std::max(color, 0)) % kind->art.size();
        return kind->art[i];
    }
    return kind->colored ? kind->art.front() + "_" + std::to_string(color) : kind->art.front();
}

}  // namespace Toffola::Editor

/*
 * Builds the list of placeable item kinds from their JSON records and answers which picture an
 * item is drawn with. Load walks the item type names by index, and Picture later searches the
 * resulting list.
 */
#include "editor/ItemPalette.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "board/BoardServices.h"
#include "board/ItemTemplates.h"

namespace Toffola::Editor {

using Scripts::Items::ItemsTypes;
using Scripts::Items::ItemsTypesNames;

ItemPalette ItemPalette::Load() {
    ItemPalette palette;
    for (std::size_t k = 0; k < ItemsTypesNames.size(); ++k) {
        const auto type = static_cast<ItemsTypes>(k);
        if (type == ItemsTypes::INGREDIENT) continue;
        const std::string name = Scripts::Items::ItemTemplates::PoolName(static_cast<int>(k));
        const auto text = Scripts::Core::BoardServices::LoadText("Items/" + name);
        // Parsing runs with exceptions off, so text that is not JSON gives a discarded value.
        // That, like any non-object, becomes an empty record, and the kind is still listed,
        // uncoloured and with the default picture.
        auto record = nlohmann::json::parse(text.value_or(""), nullptr, false);
        if (!record.is_object()) record = nlohmann::json::object();
        palette.kinds_.push_back(
            {type, record.value("colored", false), record.value("art", std::string("item"))});
    }
    return palette;
}

std::string ItemPalette::Picture(ItemsTypes type, int color) const {
    auto kind = std::find_if(kinds_.begin(), kinds_.end(),
                             [type](const Kind& k) { return k.type == type; });
    if (kind == kinds_.end()) return "item_" + std::to_string(color);
    // A coloured kind with the stem "a" in colour 3 gives "a_3".
    return kind->colored ? kind->art + "_" + std::to_string(color) : kind->art;
}

}  // namespace Toffola::Editor

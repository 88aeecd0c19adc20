/*
 * Turns template records into bonus patterns. LoadAll goes through a folder, FromJson checks one
 * record field by field, and ReadPattern turns each entry of its matrix into a grid. The first
 * failure fills `error` and comes back as nullopt, so a single bad cell drops the whole behaviour,
 * while the other files still load.
 */
#include "matching/ItemCombineBehaviour.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/storage/Resources.h"

namespace Toffola::Scripts::System::Combiner {

namespace {

constexpr const char* kKey = "ItemCombineBehaviour";

std::optional<ItemTemplates> ReadPattern(const nlohmann::json& rows, std::string& error) {
    // The limits on rows and, below, on cells keep the index into `pattern.items` within the grid.
    if (!rows.is_array() || rows.size() > ItemTemplates::kSize) {
        error = "a pattern must be a list of at most 5 rows";
        return std::nullopt;
    }
    ItemTemplates pattern;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r].is_string()) {
            error = "a pattern row must be a string";
            return std::nullopt;
        }
        const auto& text = rows[r].get_ref<const std::string&>();
        if (text.size() > ItemTemplates::kSize) {
            error = "a pattern row has more than 5 cells: \"" + text + "\"";
            return std::nullopt;
        }
        for (std::size_t c = 0; c < text.size(); ++c) {
            if (text[c] != 'X' && text[c] != '.') {
                error = "a pattern cell must be 'X' or '.': \"" + text + "\"";
                return std::nullopt;
            }
            // Cells are stored row by row: in a grid five wide, "XXX.." as the third row fills 10,
            // 11 and 12. Cells that the text does not reach keep the value ItemTemplates gave
            // them.
            pattern.items[r * ItemTemplates::kSize + c].item = text[c] == 'X';
        }
    }
    return pattern;
}

}  // namespace

bool ItemCombineBehaviour::IsUsable() const {
    // all_of is true for an empty list, so a behaviour with no patterns passes too. FromJson does
    // not make this check: it accepts a pattern made only of dots.
    return std::all_of(matrix.begin(), matrix.end(),
                       [](const ItemTemplates& p) { return p.HasFilledCell(); });
}

std::optional<ItemCombineBehaviour> ItemCombineBehaviour::FromJson(const nlohmann::json& record,
                                                                   std::string& error) {
    // The order matters: indexing a const json object with an absent key is undefined, so contains
    // has to come first.
    if (!record.is_object() || !record.contains(kKey) || !record[kKey].is_object()) {
        error = std::string("no ") + kKey + " object";
        return std::nullopt;
    }
    const auto& data = record[kKey];
    ItemCombineBehaviour behaviour;
    auto type = data.contains("itemType") ? Items::ItemsTypesNames.FromJson(data["itemType"])
                                          : std::nullopt;
    if (!type) {
        error = "unknown or missing itemType";
        return std::nullopt;
    }
    behaviour.itemType = *type;
    if (data.contains("priority")) {
        // A missing priority stays 0, but one written as 2.0 or "2" is refused, since neither is
        // stored as an integer.
        if (!data["priority"].is_number_integer()) {
            error = "priority must be a whole number";
            return std::nullopt;
        }
        behaviour.priority = data["priority"].get<int>();
    }
    if (!data.contains("matrix") || !data["matrix"].is_array()) {
        error = "matrix must be a list of patterns";
        return std::nullopt;
    }
    for (const auto& rows : data["matrix"]) {
        auto pattern = ReadPattern(rows, error);
        // ReadPattern has already set `error`.
        if (!pattern) return std::nullopt;
        behaviour.matrix.push_back(*pattern);
    }
    return behaviour;
}

std::vector<ItemCombineBehaviour> ItemCombineBehaviour::LoadAll(const std::string& folder) {
    std::vector<ItemCombineBehaviour> all;
    for (const auto& path : Platform::Resources::List(folder)) {
        auto record = Platform::Resources::LoadJson(path);
        // Records that did not load or lack the key are passed over without a message. One whose
        // key holds something other than an object goes on to FromJson and is logged.
        if (!record || !record->is_object() || !record->contains(kKey)) continue;
        std::string error;
        if (auto behaviour = FromJson(*record, error))
            all.push_back(std::move(*behaviour));
        else
            Platform::Log::Error("Bonus patterns in " + path + ": " + error);
    }
    return all;
}

}  // namespace Toffola::Scripts::System::Combiner

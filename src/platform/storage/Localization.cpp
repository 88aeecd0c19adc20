/*
 * Looks up display texts in one table that holds the current language. Both GetText overloads go
 * through Loaded, which fills the table from the JSON resource when needed, and then through
 * Lookup, which supplies the fallback. SetLanguage and Reload read nothing themselves: they clear
 * the loaded flag, and the next GetText replaces the old entries.
 */
#include "platform/storage/Localization.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/storage/Resources.h"

namespace Toffola::Platform {

namespace {

struct Table {
    std::string language = "English";
    bool loaded = false;
    std::map<std::string, std::string> keys;
    std::map<int, std::string> numbers;
};

Table& TheTable() {
    static Table table;
    return table;
}

// Copies the string entries of one section; other entries are reported and skipped.
template <class Key, class ToKey>
void ReadSection(const nlohmann::json& doc, const char* section, std::map<Key, std::string>& out,
                 ToKey toKey, const std::string& language) {
    auto it = doc.find(section);
    // A section that is absent or not an object leaves its map empty without a warning.
    if (it == doc.end() || !it->is_object()) return;
    for (const auto& [name, text] : it->items()) {
        auto key = toKey(name);
        if (!text.is_string() || !key) {
            Log::Warning("Localization: skipping entry \"" + name + "\" of " + section + " in " +
                         language);
            continue;
        }
        out[*key] = text.template get<std::string>();
    }
}

std::optional<int> ParseNumber(const std::string& s) {
    // Nine digits at most keep stoi within a 32-bit int: 999999999 fits below 2147483647. Signs
    // and spaces are refused, while leading zeros pass, so "041" and "41" both mean 41.
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(s);
}

const Table& Loaded() {
    Table& table = TheTable();
    if (table.loaded) return table;
    // Set before the read, so a missing or bad resource is not read and reported again at every
    // lookup.
    table.loaded = true;
    table.keys.clear();
    table.numbers.clear();
    auto doc = Resources::LoadJson("Localization/" + table.language);
    if (!doc || !doc->is_object()) {
        Log::Warning("Localization: no texts for the language " + table.language);
        return table;
    }
    ReadSection(
        *doc, "keys", table.keys, [](const std::string& s) { return std::optional(s); },
        table.language);
    ReadSection(*doc, "numbers", table.numbers, ParseNumber, table.language);
    return table;
}

template <class Key>
std::string Lookup(const std::map<Key, std::string>& texts, const Key& key,
                   const std::string& fallback) {
    auto it = texts.find(key);
    return it == texts.end() ? fallback : it->second;
}

}  // namespace

std::string Localization::GetText(const std::string& key, const std::string& fallback) {
    return Lookup(Loaded().keys, key, fallback);
}

std::string Localization::GetText(int number, const std::string& fallback) {
    return Lookup(Loaded().numbers, number, fallback);
}

const std::string& Localization::language() {
    return TheTable().language;
}

void Localization::SetLanguage(const std::string& language) {
    TheTable().language = language;
    Reload();
}

void Localization::Reload() {
    TheTable().loaded = false;
}

}  // namespace Toffola::Platform

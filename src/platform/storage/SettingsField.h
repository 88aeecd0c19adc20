#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Log.h"

namespace Toffola::Platform {

// Reads one field of a settings record into `out`: a missing key leaves `out` as it is, a value
// of the wrong type too, with a warning naming `record` and the key.
template <class T>
void ReadSettingsField(const nlohmann::json& fields, const char* record, const char* key, T& out) {
    auto it = fields.find(key);
    if (it == fields.end()) return;
    try {
        out = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        Log::Warning(std::string(record) + ": " + key + " has the wrong type");
    }
}

}  // namespace Toffola::Platform

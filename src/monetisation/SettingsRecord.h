#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/Resources.h"

namespace Toffola::Scripts::Monetisation {

// A settings record T read with T::Parse from its resource; T's defaults when it is missing or
// is not an object (warned, naming the record).
template <class T>
T LoadSettingsRecord(const char* path, const char* record) {
    auto json = Platform::Resources::LoadJson(path);
    if (json && json->is_object()) return T::Parse(*json);
    Platform::Log::Warning(std::string(record) + ": no usable record at " + path +
                           ", defaults used");
    return {};
}

}  // namespace Toffola::Scripts::Monetisation

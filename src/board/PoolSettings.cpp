/*
 * Turns the stored pool record into a list of entries and logs what it rejects. Load fetches the
 * JSON and FromJson walks its list, with Read filling one field at a time; a bad entry is left out
 * without stopping the rest.
 */
#include "board/PoolSettings.h"

#include <algorithm>
#include <optional>

#include "platform/core/Log.h"
#include "platform/storage/Resources.h"

namespace Toffola::Scripts::System {

using nlohmann::json;
using Platform::Log;

namespace {

template <class T>
bool Read(const json& entry, const char* key, T& out, const std::string& where) {
    auto it = entry.find(key);
    // An absent key counts as success and leaves `out` at the default that ObjectPoolItem gave it.
    if (it == entry.end()) return true;
    try {
        out = it->get<T>();
        return true;
    } catch (const json::exception&) {
        Log::Error(where + ": \"" + key + "\" has the wrong type");
        return false;
    }
}

}  // namespace

PoolSettings PoolSettings::FromJson(const json& record) {
    PoolSettings settings;
    auto list = record.is_object() ? record.find("itemsToPool") : record.end();
    if (!record.is_object() || list == record.end() || !list->is_array()) {
        Log::Error("PoolSettings: the record needs an \"itemsToPool\" list");
        return settings;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        const std::string where = "PoolSettings: itemsToPool[" + std::to_string(i) + "]";
        ObjectPoolItem item;
        if (!entry.is_object()) {
            Log::Error(where + " is not an object");
            continue;
        }
        // The chain stops at the first field of the wrong type, so a rejected entry logs one
        // error.
        bool ok = Read(entry, "objectToPool", item.objectToPool, where) &&
                  Read(entry, "poolName", item.poolName, where) &&
                  Read(entry, "amountToPool", item.amountToPool, where) &&
                  Read(entry, "shouldExpand", item.shouldExpand, where) &&
                  Read(entry, "inEditor", item.inEditor, where);
        if (ok && item.objectToPool.empty()) {
            Log::Error(where + " names no template (\"objectToPool\")");
            ok = false;
        }
        if (!ok) continue;
        // A negative amount such as -3 becomes 0 and the entry is kept, so it can still supply
        // copies on demand when shouldExpand is set.
        item.amountToPool = std::max(0, item.amountToPool);
        settings.itemsToPool.push_back(std::move(item));
    }
    return settings;
}

PoolSettings PoolSettings::Load() {
    std::optional<json> record = Platform::Resources::LoadJson(kResourcePath);
    if (!record) {
        Log::Error(std::string("PoolSettings: no record at ") + kResourcePath);
        return {};
    }
    return FromJson(*record);
}

}  // namespace Toffola::Scripts::System

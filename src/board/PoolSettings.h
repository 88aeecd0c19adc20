#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/ObjectPoolItem.h"

namespace Toffola::Scripts::System {

// The settings record "PoolSettings": what the object pool makes. Stored as
// Resources/Settings/PoolSettings.json:
//   { "itemsToPool": [ { "objectToPool": "Item", "poolName": "Items", "amountToPool": 81,
//                        "shouldExpand": true }, ... ] }
// "poolName", "amountToPool" (default 0, negative counts as 0), "shouldExpand" (false) and
// "inEditor" (false) may be left out.
class PoolSettings {
  public:
    static constexpr const char* kResourcePath = "Settings/PoolSettings";

    std::vector<ObjectPoolItem> itemsToPool;

    // The shipped record; empty (with the error logged) when missing or malformed.
    static PoolSettings Load();
    // Entries that are not objects or lack a template name are skipped with an error naming
    // their index; a record that is not an object with an "itemsToPool" list gives none.
    static PoolSettings FromJson(const nlohmann::json& record);
};

}  // namespace Toffola::Scripts::System

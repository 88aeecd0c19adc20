#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/ItemsTypes.h"
#include "matching/ItemTemplates.h"

namespace Toffola::Scripts::System::Combiner {

// The shape patterns of one bonus kind, as its bonus template carries them.
//
// Stored as Resources/Items/<template>.json, one file per bonus template:
//   { "ItemCombineBehaviour": {
//       "itemType": "PACKAGE",          // ItemsTypes name or stored number
//       "priority": 2,                  // lower is tried first
//       "matrix": [                     // the patterns, each up to 5 rows of up to 5 cells,
//         ["X....", "X....", "XXX.."]   // 'X' filled, '.' empty; missing cells are empty
//       ] } }
// Striped patterns are drawn in the orientation they stand for: they are tried as drawn and
// turned by 180 degrees only; every other pattern is tried in all four quarter turns.
class ItemCombineBehaviour {
  public:
    static constexpr int maxCols = ItemTemplates::kSize;
    static constexpr int maxRows = ItemTemplates::kSize;

    Items::ItemsTypes itemType = Items::ItemsTypes::NONE;
    int priority = 0;
    std::vector<ItemTemplates> matrix;

    // Every pattern has at least one filled cell (the store uses only such behaviours).
    bool IsUsable() const;

    // Reads the "ItemCombineBehaviour" object of a template record; none (with `error` set)
    // for a record without one or with a malformed one.
    static std::optional<ItemCombineBehaviour> FromJson(const nlohmann::json& record,
                                                        std::string& error);

    // Every behaviour under the resource folder `folder`, in file-name order; a malformed file
    // is logged and left out. Files without the object are other template data and skipped.
    static std::vector<ItemCombineBehaviour> LoadAll(const std::string& folder = "Items");
};

}  // namespace Toffola::Scripts::System::Combiner

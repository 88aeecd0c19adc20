#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/TargetContainer.h"

namespace Toffola::Scripts::Level {

// The target catalogue: every target kind a level may choose.
struct TargetEditorScriptable {
    std::vector<TargetContainer> targets;

    // Reads `{ "targets": [ ... ] }`; none when the text is not such a record.
    static std::optional<TargetEditorScriptable> FromJson(const nlohmann::json& record);
    nlohmann::json ToJson() const;
};

}  // namespace Toffola::Scripts::Level

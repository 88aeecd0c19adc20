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
    // The catalogue of the resources in use ("Levels/TargetEditorScriptable") with the square
    // kinds' targets added; none when the record is missing or is no catalogue.
    static std::optional<TargetEditorScriptable> Load();
    // Appends the target of every square kind whose record has one and that the list does not
    // name yet: its name, texts and template "Blocks/<kind>", in kind order.
    void AddKindTargets();
    nlohmann::json ToJson() const;
};

}  // namespace Toffola::Scripts::Level

/*
 * Builds the target catalogue from a JSON record and writes it back in the same shape. Load parses
 * the stored record first and then lets AddKindTargets supply what it lacks, so an entry in the
 * record wins over the block kind of the same name. Parsing is strict about the outer shape and
 * lenient inside an entry: without a targets array there is no catalogue, while a bad field just
 * takes its default.
 */
#include "board/TargetEditorScriptable.h"

#include <algorithm>

#include "board/BlockKinds.h"
#include "board/BoardServices.h"

namespace Toffola::Scripts::Level {

namespace {

// Gives the fallback both for an absent key and for a value of the wrong type, so one malformed
// field does not cost the rest of the entry.
template <typename T>
T ValueOr(const nlohmann::json& object, const char* key, T fallback) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        return fallback;
    }
}

}  // namespace

std::optional<TargetEditorScriptable> TargetEditorScriptable::FromJson(
    const nlohmann::json& record) {
    if (!record.is_object()) return std::nullopt;
    auto it = record.find("targets");
    if (it == record.end() || !it->is_array()) return std::nullopt;
    TargetEditorScriptable catalogue;
    for (const auto& entry : *it) {
        // Entries that are not objects are dropped, so an index in targets can be lower than the
        // index in the array.
        if (!entry.is_object()) continue;
        TargetContainer target;
        target.name = ValueOr<std::string>(entry, "name", "");
        target.Description = ValueOr<std::string>(entry, "Description", "");
        target.FailedDescription = ValueOr<std::string>(entry, "FailedDescription", "");
        target.descriptionLocalizationRefrence =
            ValueOr<int>(entry, "descriptionLocalizationRefrence", 0);
        target.failedLocalizationRefrence = ValueOr<int>(entry, "failedLocalizationRefrence", 0);
        target.templates = ValueOr<std::vector<std::string>>(entry, "templates", {});
        catalogue.targets.push_back(std::move(target));
    }
    return catalogue;
}

std::optional<TargetEditorScriptable> TargetEditorScriptable::Load() {
    auto record = Core::BoardServices::LoadJson("Levels/TargetEditorScriptable");
    auto catalogue = record ? FromJson(*record) : std::nullopt;
    if (catalogue) catalogue->AddKindTargets();
    return catalogue;
}

void TargetEditorScriptable::AddKindTargets() {
    for (const Blocks::BlockKind* kind : Blocks::BlockKinds::All()) {
        // The search also sees targets appended earlier in this loop, so a second kind with the
        // same name adds nothing, and neither does a second call.
        if (!kind->target || std::any_of(targets.begin(), targets.end(),
                                         [&](const auto& t) { return t.name == kind->name; }))
            continue;
        TargetContainer target;
        target.name = kind->name;
        target.Description = kind->target->Description;
        target.FailedDescription = kind->target->FailedDescription;
        target.descriptionLocalizationRefrence = kind->target->descriptionLocalizationRefrence;
        target.failedLocalizationRefrence = kind->target->failedLocalizationRefrence;
        target.templates = {kind->TemplatePath()};
        targets.push_back(std::move(target));
    }
}

nlohmann::json TargetEditorScriptable::ToJson() const {
    auto list = nlohmann::json::array();
    for (const auto& t : targets) {
        list.push_back({{"name", t.name},
                        {"Description", t.Description},
                        {"FailedDescription", t.FailedDescription},
                        {"descriptionLocalizationRefrence", t.descriptionLocalizationRefrence},
                        {"failedLocalizationRefrence", t.failedLocalizationRefrence},
                        {"templates", t.templates}});
    }
    return {{"targets", list}};
}

}  // namespace Toffola::Scripts::Level

/*
 * Finds the record of a numbered level, reads it, checks the structure of its fields and returns a
 * copy only when no problem came up. FindRecord prefers the level's own record to the shared list
 * and sets the name to report; LoadLevel gathers the problems of all steps and logs the first.
 */
#include "board/ScriptableLevelManager.h"

#include "board/BoardServices.h"
#include "board/LevelChecker.h"
#include "board/LevelRecord.h"

namespace Toffola::Scripts::Level {

namespace {

// The stored record of level `level`, and the name to report problems against. A level record
// that is not JSON gives one problem.
std::optional<nlohmann::json> FindRecord(int level, std::string& source,
                                         std::vector<LevelProblem>& problems) {
    source = "Levels/Level_" + std::to_string(level);
    if (auto text = Core::BoardServices::LoadText(source)) {
        auto record = nlohmann::json::parse(*text, nullptr, false);
        if (!record.is_discarded()) return record;
        LevelRecord::FromText(*text, level, problems);  // names the parse error
        // Broken text ends the search, so the shared list does not stand in for a damaged record.
        return std::nullopt;
    }
    source = "Levels/LevelScriptable";
    auto list = Core::BoardServices::LoadJson(source);
    if (!list || !list->is_object()) return std::nullopt;
    auto it = list->find("levels");
    if (it == list->end() || !it->is_array()) return std::nullopt;
    // LoadLevel has refused levels below 1, so the index cannot wrap: in a list of 20, level 20
    // reads entry 19 and level 21 is refused.
    if (static_cast<std::size_t>(level - 1) >= it->size()) return std::nullopt;
    source += " level " + std::to_string(level);
    return (*it)[static_cast<std::size_t>(level - 1)];
}

}  // namespace

std::shared_ptr<LevelData> ScriptableLevelManager::LoadLevel(int level) {
    if (level < 1) {
        Core::BoardServices::LogError("There is no level " + std::to_string(level));
        return nullptr;
    }
    std::string source;
    std::vector<LevelProblem> problems;
    auto record = FindRecord(level, source, problems);
    if (!record) {
        Core::BoardServices::LogError(problems.empty()
                                          ? "There is no level " + std::to_string(level)
                                          : problems.front().Format(source));
        return nullptr;
    }
    auto stored = LevelRecord::FromJson(*record, level, problems);
    // A null level comes with at least one problem, so the return below is reached only with a
    // level.
    if (stored) {
        for (std::size_t f = 0; f < stored->fields.size(); ++f)
            LevelChecker::CheckStructure(stored->fields[f], static_cast<int>(f), problems);
    }
    if (!problems.empty()) {
        Core::BoardServices::LogError(problems.front().Format(source));
        return nullptr;
    }
    return stored->DeepCopy(level);
}

}  // namespace Toffola::Scripts::Level

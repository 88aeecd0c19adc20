/*
 * Turns the text of a level file into a record through LevelRecord::FromText, then loads and
 * initialises its target.
 */
#include "app/LevelFile.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "board/LevelData.h"
#include "board/LevelRecord.h"

namespace Toffola::App {

std::shared_ptr<Scripts::Level::LevelData> LevelFile::Read(const std::string& path,
                                                           std::string& reason) {
    std::ifstream file(path);
    if (!file) {
        reason = "cannot be read";
        return nullptr;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::vector<Scripts::Level::LevelProblem> problems;
    auto record = Scripts::Level::LevelRecord::FromText(text.str(), 1, problems);
    // The first problem fills `reason` even when a record is still returned, so callers must test
    // the pointer, not the text.
    if (!problems.empty()) reason = problems.front().Describe();
    if (!record) return nullptr;
    record->LoadTargetObject();
    record->InitTargetObjects(false);
    return record;
}

}  // namespace Toffola::App

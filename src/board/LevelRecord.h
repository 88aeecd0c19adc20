#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/LevelData.h"
#include "board/LevelProblem.h"

namespace Toffola::Scripts::Level {

// The stored form of a level: a JSON level record (or a level container holding one under
// "levelData"). Every key may be left out and then takes the record's default; enumerations are
// stored by name or by number.
class LevelRecord {
  public:
    // Reads a level record. Every problem found is appended to `problems` (reading goes on past
    // a bad cell, so one pass names them all); the level is returned only when there was none.
    static std::shared_ptr<LevelData> FromJson(const nlohmann::json& record, int levelNumber,
                                               std::vector<LevelProblem>& problems);
    // Parses `text` first; text that is not JSON gives one problem.
    static std::shared_ptr<LevelData> FromText(const std::string& text, int levelNumber,
                                               std::vector<LevelProblem>& problems);

    static nlohmann::json ToJson(const LevelData& level);
    // The record as shipped files store it: one line of compact JSON, the level's keys in a
    // fixed order and each cell's only where they matter, so that rewriting an unchanged record
    // gives the same bytes and a diff shows what changed.
    static std::string ToText(const LevelData& level);
};

}  // namespace Toffola::Scripts::Level

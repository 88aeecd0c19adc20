#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "board/LevelData.h"
#include "board/LevelProblem.h"
#include "board/TargetEditorScriptable.h"

namespace Toffola::Scripts::Level {

// Validates level records without building a field: names, cell counts, the fall graph
// (circles, teleports leaving the field), authored items forming a match, fields without an
// enter square.
class LevelChecker {
  public:
    // Problems that make a field unsafe to build: a teleport outside the field or a circular
    // fall graph. Loading refuses a level with any of them.
    static void CheckStructure(const FieldData& field, int fieldIndex,
                               std::vector<LevelProblem>& problems);

    // Every check on a parsed level. `catalogue` may be null (target names are then checked
    // against the known kinds only).
    static void Check(const LevelData& level, const TargetEditorScriptable* catalogue,
                      std::vector<LevelProblem>& problems);

    // Reads and checks one level record.
    static std::vector<LevelProblem> CheckText(const std::string& text, int levelNumber,
                                               const TargetEditorScriptable* catalogue);

  private:
    static void CheckField(const FieldData& field, int fieldIndex, int colorLimit,
                           std::vector<LevelProblem>& problems);
    static void CheckAuthoredMatches(const FieldData& field, int fieldIndex,
                                     std::vector<LevelProblem>& problems);
};

// `toffola levels check [DIR]`: checks every Level_<n>.json (and LevelScriptable.json, and the
// target catalogue) in `dir`, printing one line per problem: "<file>: cell (row, col): <what>"
// or "<file>: <what>". With `targetClasses` (the target kinds were registered) every kind of
// the catalogue must have a constructor. Returns 1 when there is any problem, else 0.
int RunLevelsCheck(const std::string& dir, std::ostream& out, bool targetClasses = false);

}  // namespace Toffola::Scripts::Level

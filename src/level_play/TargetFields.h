#pragma once

#include <vector>

namespace Toffola::Scripts::Level {
class FieldBoard;
class LevelData;
}  // namespace Toffola::Scripts::Level

namespace Toffola::Scripts::TargetScripts {

// Where the target kinds read the level and its fields: the level controller's play copy and
// field objects while a level runs, else the level most recently loaded (LevelData::THIS).
class TargetFields {
  public:
    // The level being played, or LevelData::THIS; none when neither exists.
    static Level::LevelData* PlayLevel();
    // The field objects of the level run, in order (empty outside a run).
    static std::vector<Level::FieldBoard*> Fields();
    // The field in play, or none.
    static Level::FieldBoard* ActiveField();
    // The 0-based index of the field in play (0 outside a run).
    static int ActiveFieldIndex();
};

}  // namespace Toffola::Scripts::TargetScripts

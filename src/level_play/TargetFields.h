#pragma once

#include <span>

#include "platform/core/Ref.h"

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
    // Calls fn(FieldBoard&) for each live field object of the level run, in order (none outside
    // a run); builds no list, so frame-by-frame counts allocate nothing.
    template <class Fn>
    static void ForEachField(Fn&& fn) {
        for (const auto& f : FieldRefs())
            if (auto* field = f.Get()) fn(*field);
    }
    // The field in play, or none.
    static Level::FieldBoard* ActiveField();
    // The 0-based index of the field in play (0 outside a run).
    static int ActiveFieldIndex();

  private:
    static std::span<const Platform::Ref<Level::FieldBoard>> FieldRefs();
};

}  // namespace Toffola::Scripts::TargetScripts

#pragma once

#include <memory>
#include <vector>

#include "board/Target.h"
#include "platform/core/LogCapture.h"
#include "tests/level_play/support/LevelWorld.h"

namespace Toffola::Tests {

// The cascade board of the target and level-end tests: destroyed items report to the level's
// target as the item code does (each item before it goes, the squares of the group together)
// and hit their squares.
class TargetBoard : public TestBoard {
  public:
    void DestroyPipeline(const std::vector<Scripts::Items::Item*>& items,
                         const Scripts::System::Delays& delays,
                         std::function<void()> finished) override;
    // Squares left empty (a broken obstacle, a collected ingredient) get a falling item, as the
    // items above would fall into them.
    void FillEmpty(Scripts::Level::FieldBoard& field);
};

// A level world on the target fixture levels with the real target kinds.
class TargetWorld {
  public:
    TargetWorld();

    Platform::LogCapture log;
    LevelWorld world;
    std::shared_ptr<TargetBoard> board = std::make_shared<TargetBoard>();

    Scripts::Level::LevelManager* controller() const { return world.controller; }
    Scripts::TargetScripts::Target* target() const;
    bool StartLevel(int n) { return world.StartLevel(n); }
    // Paints the items of (col, row) cells with `colour`.
    void Paint(const std::vector<std::pair<int, int>>& cells, int colour) const;
    // A move destroying the items of `cells`, run until the board settles.
    bool Move(const std::vector<std::pair<int, int>>& cells);
};

}  // namespace Toffola::Tests

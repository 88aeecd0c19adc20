#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "board/Target.h"
#include "matching/CombineManager.h"
#include "tests/board/support/ItemWorld.h"

namespace Toffola::Tests {

// A level target that records what the effects hand it.
class RecordingTarget : public Scripts::TargetScripts::Target {
  public:
    std::vector<std::pair<int, int>> squares;  // (col, row) of every square counted
    int itemsChecked = 0;

    int GetDestinationCount() override { return 0; }
    int GetDestinationCountSublevel() override { return 0; }
    void InitTarget() override {}
    int CountTarget() override { return 0; }
    int GetCount(const std::string&) override { return 0; }
    int CountTargetSublevel() override { return 0; }
    void FulfillTarget(std::span<Scripts::Items::Item* const> items) override {
        itemsChecked += static_cast<int>(items.size());
    }
    void FulfillTarget(std::span<Scripts::Blocks::Square* const>) override {}
    void FulfillTargets(std::span<Scripts::Blocks::Square* const> s) override;
    bool IsTargetReachedSublevel() override { return false; }
    bool IsTotalTargetReached() override { return false; }
};

// The item scene with the bonus behaviours: the bonus kinds set into the item templates, the
// destruction pipeline, the match finder's hooks (line flashes and a failed bomb recorded) and a
// target that records what is counted.
class BonusWorld : public ItemWorld {
  public:
    BonusWorld();

    Scripts::System::Combiner::CombineManager finder;
    std::shared_ptr<RecordingTarget> target = std::make_shared<RecordingTarget>();
    std::vector<bool> flashes;  // horizontal?
    std::shared_ptr<std::vector<std::string>> clips =
        std::make_shared<std::vector<std::string>>();  // every clip the sound player played
    int bombFailed = 0;
    bool preWin = false;

    // Builds a field of `cells` with the colours of `colours` (see ItemWorld); no square
    // refills, so an item taken off the board stays in the pool.
    void Make(const std::vector<std::string>& cells, const std::vector<std::string>& colours);
    // The item is still on the board (not back in the pool).
    static bool OnBoard(const Platform::Ref<Scripts::Items::Item>& item);
    // Places an item of kind `pool` and runs a frame so it settles in.
    Scripts::Items::Item* Put(const std::string& pool, int col, int row, int colour = -1);
    // Number of plain items on the field, and of items of `colour`.
    int Count(int colour) const;
    int Holes() const;
    int Played(const std::string& clip) const;
    // Runs `seconds` of game time.
    void Run(float seconds);
};

}  // namespace Toffola::Tests

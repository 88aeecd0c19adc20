#pragma once

#include "board/SquareTypes.h"
#include "level_play/TargetBase.h"

namespace Toffola::Scripts::TargetScripts {

// Clear every obstacle of one square kind: the target kind of a square kind whose record has a
// target (the sugar and solid block targets among them). Whether it is done is read from the
// board (marked layers of the kind still there); the sub-target's count only feeds the icon's
// flights.
class ObstacleTarget : public TargetBase {
  public:
    // `countObstacleLayer`: the starting count takes the cells where the kind is an obstacle too.
    ObstacleTarget(Level::SquareTypes kind, bool countObstacleLayer)
        : kind_(kind), countObstacleLayer_(countObstacleLayer) {}

    int GetDestinationCount() override { return LiveCount(); }
    int GetDestinationCountSublevel() override { return CountTargetSublevel(); }
    void InitTarget() override;
    int CountTarget() override { return LiveCount(); }
    int GetCount(const std::string&) override { return LiveCount(); }
    int CountTargetSublevel() override;
    void FulfillTarget(std::span<Items::Item* const>) override {}
    void FulfillTarget(std::span<Blocks::Square* const> squares) override;
    bool IsTargetReachedSublevel() override { return CountTargetSublevel() < 1; }
    bool IsTotalTargetReached() override { return LiveCount() < 1; }

    // Marked layers of the kind on every field of the run.
    int LiveCount() const;

  private:
    Level::SquareTypes kind_;
    bool countObstacleLayer_;
};

}  // namespace Toffola::Scripts::TargetScripts

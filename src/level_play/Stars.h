/*
 * Fits a score goal into the target interface. The count queries return the first star threshold,
 * both completion checks share ScoreReached, and the set-up and fulfil hooks are empty because
 * progress comes from the score.
 */
#pragma once

#include "level_play/TargetBase.h"

namespace Toffola::Scripts::TargetScripts {

// Reach the level's third star threshold.
class Stars : public TargetBase {
  public:
    int GetDestinationCount() override { return Star1(); }
    int GetDestinationCountSublevel() override { return Star1(); }
    void InitTarget() override {}
    int CountTarget() override { return Star1(); }
    // The name is ignored, and the figure does not count down as the score rises.
    int GetCount(const std::string&) override { return Star1(); }
    int CountTargetSublevel() override { return Star1(); }
    void FulfillTarget(std::span<Items::Item* const>) override {}
    void FulfillTarget(std::span<Blocks::Square* const>) override {}
    bool IsTargetReachedSublevel() override { return ScoreReached(); }
    bool IsTotalTargetReached() override { return ScoreReached(); }
    void DestroyEvent(Platform::GameObject* obj) override;

  private:
    static int Star1();
    static bool ScoreReached();
};

}  // namespace Toffola::Scripts::TargetScripts

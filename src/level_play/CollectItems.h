/*
 * Answers the target queries from two numbers: amount, what is still to be collected, and
 * destAmount, the starting total.
 */
#pragma once

#include "level_play/TargetBase.h"

namespace Toffola::Scripts::TargetScripts {

// Collect given numbers of items of given colours.
class CollectItems : public TargetBase {
  public:
    int GetDestinationCount() override { return destAmount; }
    int GetDestinationCountSublevel() override { return destAmount; }
    void InitTarget() override;
    int CountTarget() override { return amount; }
    int GetCount(const std::string& spriteName) override;
    int CountTargetSublevel() override { return amount; }
    void FulfillTarget(std::span<Items::Item* const> items) override;
    // Destroyed squares do not count towards this target.
    void FulfillTarget(std::span<Blocks::Square* const>) override {}
    // True once the last item is counted, even while its flight is still in the air.
    bool IsTargetReachedSublevel() override { return amount < 1; }
    bool IsTotalTargetReached() override { return amount < 1; }
};

}  // namespace Toffola::Scripts::TargetScripts

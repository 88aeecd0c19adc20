#pragma once

#include <vector>

#include "level_play/TargetBase.h"

namespace Toffola::Scripts::TargetScripts {

// Bring ingredients down to the bottom row; each field counts what reached its bottom.
class Ingredients : public TargetBase {
  public:
    // Collected on each field, by field index.
    std::vector<int> collected;

    int GetDestinationCount() override { return destAmount; }
    int GetDestinationCountSublevel() override { return destAmount; }
    void InitTarget() override;
    int CountTarget() override { return amount; }
    int GetCount(const std::string& spriteName) override;
    int CountTargetSublevel() override { return amount; }
    void FulfillTarget(std::span<Items::Item* const>) override {}
    void FulfillTarget(std::span<Blocks::Square* const>) override {}
    bool IsTargetReachedSublevel() override;
    bool IsTotalTargetReached() override { return amount < 1; }
    void CheckTargetItemsAfterDestroy() override;
    bool IsIngredientRequire() override { return true; }

  private:
    int& CollectedOnActiveField();
};

}  // namespace Toffola::Scripts::TargetScripts

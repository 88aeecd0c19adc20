#pragma once

#include <vector>

#include "level_play/TargetBase.h"

namespace Toffola::Scripts::Level {
class FieldBoard;
}

namespace Toffola::Scripts::TargetScripts {

// Spread jelly over every playable square: a hit touching jelly spreads it to every square hit
// with it.
class JellyBlock : public TargetBase {
  public:
    int GetDestinationCount() override { return Playable(AllFields()); }
    int GetDestinationCountSublevel() override { return Playable(ActiveField()); }
    void InitTarget() override;
    int CountTarget() override { return Jelly(AllFields()); }
    int GetCount(const std::string&) override;
    int CountTargetSublevel() override { return Jelly(ActiveField()); }
    void FulfillTarget(std::span<Items::Item* const>) override {}
    void FulfillTarget(std::span<Blocks::Square* const> squares) override { Spread(squares); }
    void FulfillTargets(std::span<Blocks::Square* const> squares) override { Spread(squares); }
    bool IsTargetReachedSublevel() override;
    bool IsTotalTargetReached() override;

  private:
    using Fields = std::vector<Level::FieldBoard*>;
    static Fields AllFields();
    static Fields ActiveField();
    static int Playable(const Fields& fields);
    static int Jelly(const Fields& fields);
    static void Spread(std::span<Blocks::Square* const> squares);
};

}  // namespace Toffola::Scripts::TargetScripts

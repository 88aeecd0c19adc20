#pragma once

#include "level_play/TargetBase.h"

namespace Toffola::Scripts::Level {
class FieldBoard;
}

namespace Toffola::Scripts::TargetScripts {

// Spread jelly over every playable square: a hit touching jelly spreads it to every square hit
// with it.
class JellyBlock : public TargetBase {
  public:
    int GetDestinationCount() override { return Count(Scope::All).playable; }
    int GetDestinationCountSublevel() override { return Count(Scope::Active).playable; }
    void InitTarget() override;
    int CountTarget() override { return Count(Scope::All).jelly; }
    int GetCount(const std::string&) override;
    int CountTargetSublevel() override { return Count(Scope::Active).jelly; }
    void FulfillTarget(std::span<Items::Item* const>) override {}
    void FulfillTarget(std::span<Blocks::Square* const> squares) override { Spread(squares); }
    void FulfillTargets(std::span<Blocks::Square* const> squares) override { Spread(squares); }
    bool IsTargetReachedSublevel() override;
    bool IsTotalTargetReached() override;

  private:
    enum class Scope { All, Active };
    // Fields looked at, their playable squares and those of them with jelly.
    struct Tally {
        int fields = 0;
        int playable = 0;
        int jelly = 0;
    };
    static Tally Count(Scope scope);
    static void Spread(std::span<Blocks::Square* const> squares);
};

}  // namespace Toffola::Scripts::TargetScripts

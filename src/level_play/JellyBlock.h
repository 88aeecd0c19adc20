#pragma once

#include <cstdint>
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
    Tally Count(Scope scope);
    // One field's playable and jellied squares, counted again only after its layers changed:
    // the count is asked for every frame, the layers change a few times a move.
    const Tally& CountField(const Level::FieldBoard& field);
    static Tally CountSquares(const Level::FieldBoard& field);
    static void Spread(std::span<Blocks::Square* const> squares);

    struct Counted {
        std::int64_t field;  // the field's instance id
        std::uint64_t layerChanges;
        Tally tally;
    };
    std::vector<Counted> counted_;
};

}  // namespace Toffola::Scripts::TargetScripts

#pragma once

namespace Toffola::Scripts::Level {

class LevelManager;

// The pre-play boosts ticked on the pre-play popup, placed on the active field when the level
// is generated and after a reshuffle: each counter above 0 spends one boost of its kind and
// turns that many random items into its bonus, then goes back to 0.
class PreBoosts {
  public:
    static void Apply(LevelManager& controller);
};

}  // namespace Toffola::Scripts::Level

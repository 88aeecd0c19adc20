#pragma once

#include "level_play/BoostType.h"
#include "platform/core/Behaviour.h"

namespace Toffola::Scripts::Level {

class LevelManager;

// The pre-play boosts ticked on the level popup before a level exists (on the map): they wait
// on an object that outlives the scene load and are handed to the level controller of the next
// "game" scene, which places them when it generates the level. Its counters carry the
// controller's names.
class PrePlayBoosts : public Platform::Behaviour {
  public:
    static constexpr const char* kObjectName = "PrePlayBoosts";

    int BoostColorfullBomb = 0;
    int BoostPackage = 0;
    int BoostStriped = 0;
    int BoostMarmalade = 0;

    // The waiting boosts, made on first use.
    static PrePlayBoosts& Pending();
    // Gives the waiting boosts to `controller` (before it generates its level) and forgets them.
    static void HandTo(LevelManager& controller);
    // Forgets the waiting boosts (a fresh level popup).
    static void Clear();

    // The pre-play counter of `type` on the controller or the waiting boosts; none for a boost
    // that is not a pre-play one.
    template <class Holder>
    static int* Counter(Holder& holder, BoostType type) {
        switch (type) {
            case BoostType::Packages:
                return &holder.BoostPackage;
            case BoostType::Stripes:
                return &holder.BoostStriped;
            case BoostType::MulticolorCandy:
                return &holder.BoostColorfullBomb;
            case BoostType::Marmalade:
                return &holder.BoostMarmalade;
            default:
                return nullptr;
        }
    }

  private:
    static PrePlayBoosts* Find();
};

}  // namespace Toffola::Scripts::Level

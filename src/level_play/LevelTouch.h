#pragma once

#include "level_play/BoostType.h"

namespace Toffola::Scripts::Items {
class Item;
}
namespace Toffola::Scripts::Blocks {
class Square;
}

namespace Toffola::Scripts::Level {

class LevelManager;

// The level screen's pointer, once a frame in Playing or Tutorial: a press on an item (not on
// the UI) starts its drag or fires an armed bomb boost on it, the release ends the drag, and
// the secondary button shows the held item to the debug item changer.
class LevelTouch {
  public:
    static void Update(LevelManager& controller);
    // A press that found `item`.
    static void Touch(LevelManager& controller, Items::Item& item);

  private:
    static Items::Item* ItemUnderPointer();
    // The bomb boost's effect object on `square`; without its template the boost goes off at
    // once, so an armed boost is never spent for nothing.
    static void FireBombBoost(LevelManager& controller, BoostType type, Blocks::Square& square);
};

}  // namespace Toffola::Scripts::Level

#pragma once

#include <functional>

#include "level_play/BoostType.h"

namespace Toffola::Scripts::Level {

// What the level screen's labels and boost buttons read from the wallet and open in the menus.
// The defaults serve a headless run: boost counts from the key-value store (the inventory keys
// are the boost kinds' names), no lives or gems, no shop. The scene gives a subclass that
// reaches the wallet and the popups.
class LevelScreenServices {
  public:
    virtual ~LevelScreenServices() = default;

    // The stored count of boosts of kind `type`.
    virtual int BoostCount(BoostType type);
    // The boost shop for `type`; `bought` is the tap that opened it, run again after a purchase
    // so the bought boost is selected at once.
    virtual void OpenBoostShop(BoostType /*type*/, std::function<void()> /*bought*/) {}
    // The wallet's lives and gems.
    virtual int GetLife() { return 0; }
    virtual int Gems() { return 0; }
};

}  // namespace Toffola::Scripts::Level

#pragma once

#include "level_play/ItemWatch.h"

namespace Toffola::Scripts::Level {

// Waits while an item of the active field that existed when the wait was built is falling.
class WaitWhileFall {
  public:
    bool keepWaiting() {
        return watch_.Any([](const Items::Item& item) { return item.falling; });
    }

  private:
    ItemWatch watch_;
};

}  // namespace Toffola::Scripts::Level

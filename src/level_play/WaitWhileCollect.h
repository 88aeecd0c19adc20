#pragma once

#include "level_play/WaitForListNull.h"

namespace Toffola::Scripts::Level {

// Waits while a collect flight (an item flying to the target counter) that was in the air when
// the wait was built still exists.
class WaitWhileCollect {
  public:
    WaitWhileCollect();
    bool keepWaiting() { return flights_.keepWaiting(); }

  private:
    WaitForListNull flights_;
};

}  // namespace Toffola::Scripts::Level

#pragma once

#include "level_play/ItemWatch.h"

namespace Toffola::Scripts::Level {

// Waits while an item of the active field is in its destruction. From 1 s after it was built on,
// every check first repairs stuck items: each one still destroying is destroyed again (no score
// popup, with particles), so a hanging animation cannot hold the turn.
class WaitWhileDestroying {
  public:
    static constexpr float kRepairAfter = 1.0f;

    WaitWhileDestroying();
    bool keepWaiting();

  private:
    ItemWatch watch_;
    float builtAt_;
};

}  // namespace Toffola::Scripts::Level

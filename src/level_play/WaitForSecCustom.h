#pragma once

#include <memory>

#include "platform/routines/Routine.h"

namespace Toffola::Scripts::Level {

// The after-delay the swap routine hands to the destruction pipeline. Building it starts a
// routine on the level controller that waits `s` seconds; that routine sets stopWait as soon as
// it has started, so in practice the wait never holds its caller.
class WaitForSecCustom {
  public:
    explicit WaitForSecCustom(float s = 0.0f);
    bool keepWaiting() const { return !*stopWait; }

    std::shared_ptr<bool> stopWait = std::make_shared<bool>(false);
    float s = 0.0f;

  private:
    static Platform::Routine Run(std::shared_ptr<bool> flag, float seconds);
};

}  // namespace Toffola::Scripts::Level

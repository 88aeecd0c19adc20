#pragma once

#include "level_play/LevelManager.h"
#include "level_play/WaitForLevelEvent.h"

namespace Toffola::Scripts::Level {

// Waits until play moves on to the next field (OnSublevelChanged).
class WaitForSubLevelChange : public WaitForLevelEvent {
  public:
    WaitForSubLevelChange() : WaitForLevelEvent(LevelManager::OnSublevelChanged) {}
};

}  // namespace Toffola::Scripts::Level

#pragma once

#include "level_play/LevelManager.h"
#include "level_play/WaitForLevelEvent.h"

namespace Toffola::Scripts::Level {

// Waits until the next turn ends (OnTurnEnd).
class WaitForNextMove : public WaitForLevelEvent {
  public:
    WaitForNextMove() : WaitForLevelEvent(LevelManager::OnTurnEnd) {}
};

}  // namespace Toffola::Scripts::Level

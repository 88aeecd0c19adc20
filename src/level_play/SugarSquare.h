#pragma once

#include "level_play/ObstacleTarget.h"

namespace Toffola::Scripts::TargetScripts {

// Clear every sugar layer.
class SugarSquare : public ObstacleTarget {
  public:
    SugarSquare() : ObstacleTarget(Level::SquareTypes::SugarSquare, false) {}
};

}  // namespace Toffola::Scripts::TargetScripts

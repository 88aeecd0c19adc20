#pragma once

#include "level_play/ObstacleTarget.h"

namespace Toffola::Scripts::TargetScripts {

// Break every solid block (placed as a block or as an obstacle).
class SolidBlock : public ObstacleTarget {
  public:
    SolidBlock() : ObstacleTarget(Level::SquareTypes::SolidBlock, true) {}
};

}  // namespace Toffola::Scripts::TargetScripts

#pragma once

#include <string>

#include "level_play/BoostType.h"
#include "platform/core/Behaviour.h"

namespace Toffola::Scripts::GUI {

// One segment of the bonus wheel: `count` gems (type None) or `count` boosts of `type`.
class RewardWheel : public Platform::Behaviour {
  public:
    Level::BoostType type = Level::BoostType::None;
    int count = 0;
    std::string description;
};

}  // namespace Toffola::Scripts::GUI

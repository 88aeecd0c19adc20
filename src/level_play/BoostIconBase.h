#pragma once

#include "level_play/BoostType.h"
#include "platform/core/Behaviour.h"

namespace Toffola::Scripts::Level {

// What the level controller knows of a boost button: its kind and its lock. The menus' boost
// icon derives from it and adds the counts, the shop and the selection.
class BoostIconBase : public Platform::Behaviour {
  public:
    BoostType type = BoostType::None;

    virtual void LockBoost() {}
    virtual void UnLockBoost() {}
};

}  // namespace Toffola::Scripts::Level

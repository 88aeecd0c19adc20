#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Toffola::Scripts::System {

class IPoolable;

// The marker on every object the pool made: the name of the template it was made from (the name
// it is asked for by), and the object's IPoolable behaviour found when it was made.
class PoolBehaviour final : public Platform::Component {
  public:
    std::string templateName;

    // The object's IPoolable, or null when it has none (or that behaviour is gone).
    IPoolable* poolable() const { return poolableOwner_ ? poolable_ : nullptr; }
    void SetPoolable(IPoolable* poolable, Platform::Component* owner) {
        poolable_ = poolable;
        poolableOwner_ = owner;
    }

  private:
    IPoolable* poolable_ = nullptr;  // valid while poolableOwner_ lives
    Platform::Ref<Platform::Component> poolableOwner_;
};

}  // namespace Toffola::Scripts::System

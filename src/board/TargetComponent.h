#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace Toffola::Platform {
class GameObject;
}

namespace Toffola::Scripts::TargetScripts {

// Marks an item or an obstacle object that counts for the level's target. When the object is
// destroyed (and the application is not quitting) every live target hears of it through
// OnDestroyEvent.
class TargetComponent : public Platform::Behaviour {
  public:
    static inline Platform::Event<Platform::GameObject*> OnDestroyEvent;

    // Puts the marker on `obj` unless it carries one already.
    static void Mark(Platform::GameObject& obj);

    void OnApplicationQuit() override { quitting_ = true; }

  protected:
    void OnDestroy() override;

  private:
    bool quitting_ = false;
};

}  // namespace Toffola::Scripts::TargetScripts

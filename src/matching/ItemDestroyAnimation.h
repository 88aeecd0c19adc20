#pragma once

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace Toffola::Scripts::Items {

class Item;

// The package's explosion sequence: the shock wave at once, the 3 x 3 block after 0.35 s, the
// package hidden 0.2 s later and removed 0.5 s after that. Runs once per life of the item.
class ItemDestroyAnimation : public Platform::Behaviour {
  public:
    static constexpr float kExplodeAfter = 0.35f;
    static constexpr float kHideAfter = 0.2f;
    static constexpr float kRemoveAfter = 0.5f;

    bool started = false;
    // Called when the sequence has run to its end, just before the package is removed.
    std::function<void()> onEnded;

    // Starts the sequence; false when it runs already or the package is off the board.
    bool DestroyPackage(Item* item1);
    // The sequence stops with the object: the next life of the pooled package starts afresh.
    void OnDisable() override { started = false; }

  private:
    Platform::Routine Sequence(Platform::Ref<Item> package, Platform::Ref<Item> item1);
};

}  // namespace Toffola::Scripts::Items

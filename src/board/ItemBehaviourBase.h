#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace Toffola::Platform {
class GameObject;
}

namespace Toffola::Scripts::Items {

class Item;

// Base of every item behaviour: the removal of an item from the board and back into the pool.
class ItemBehaviourBase : public Platform::Behaviour {
  public:
    // Set when the application quits: nothing is pooled any more.
    bool quit = false;

    void OnApplicationQuit() override { quit = true; }

    // Starts the removal (DestroyDelay) of the Item on this object, when it exists and is active.
    virtual void DestroyBehaviour();
    // The removal: a pending kind change first, then unlink and pool, unless the item is
    // protected (then it stays).
    Platform::Routine DestroyDelay(Platform::Ref<Item> item);
    // Unlinks a removed item from its field: no square names it any more.
    void OnDestroyItem(Item& item);
    // Returns a removed item's object to the pool; an object the pool did not make has nowhere
    // to go back to and is destroyed.
    static void ReturnToPool(Platform::GameObject* go);
};

}  // namespace Toffola::Scripts::Items

#pragma once

#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace Toffola::Scripts::Items {

class Item;

// The swap routine of a dragged item and its partner (switchItem on neighborSquare). It runs on
// the level controller's object, so it outlives either item being pooled: both are held by
// handle and tested after every wait.
class Switching {
  public:
    // Swaps the two items on their squares, asks for the groups around both, animates, then
    // either swaps back (no move spent, `wrongMatch`) or spends the move and sets the cascade
    // going.
    static Platform::Routine Run(Platform::Ref<Item> item);
};

}  // namespace Toffola::Scripts::Items

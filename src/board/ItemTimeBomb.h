#pragma once

#include "board/Item.h"

namespace Toffola::Scripts::Items {

// A time bomb: counts down turns while alive and explodes when destroyed.
// The effect is the bonus module's; until it is given, destroying the item removes it.
class itemTimeBomb : public Item {
  public:
};

}  // namespace Toffola::Scripts::Items

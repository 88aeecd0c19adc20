#pragma once

#include "board/Item.h"

namespace Toffola::Scripts::Items {

// A package bonus: destroys the 3 x 3 block around it.
// The effect is the bonus module's; until it is given, destroying the item removes it.
class ItemPackage : public Item {
  public:
};

}  // namespace Toffola::Scripts::Items

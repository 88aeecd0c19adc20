#pragma once

#include "board/Item.h"

namespace Toffola::Scripts::Items {

// A marmalade bonus: its flies destroy chosen items.
// The effect is the bonus module's; until it is given, destroying the item removes it.
class ItemMarmalade : public Item {
  public:
};

}  // namespace Toffola::Scripts::Items

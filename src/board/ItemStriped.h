#pragma once

#include "board/Item.h"

namespace Toffola::Scripts::Items {

// A striped bonus: destroys its column or its row.
// The effect is the bonus module's; until it is given, destroying the item removes it.
class ItemStriped : public Item {
  public:
};

}  // namespace Toffola::Scripts::Items

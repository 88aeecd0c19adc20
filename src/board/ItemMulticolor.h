#pragma once

#include "board/Item.h"

namespace Toffola::Scripts::Items {

// A multicolour bonus: destroys every item of one colour.
// The effect is the bonus module's; until it is given, destroying the item removes it.
class ItemMulticolor : public Item {
  public:
};

}  // namespace Toffola::Scripts::Items

#pragma once

#include "board/Item.h"

namespace Toffola::Scripts::Items {

// An ingredient: falls to the bottom and is collected there.
// The effect is the bonus module's; until it is given, destroying the item removes it.
class ItemIngredient : public Item {
  public:
};

}  // namespace Toffola::Scripts::Items

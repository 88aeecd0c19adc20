#pragma once

#include "board/Item.h"

namespace Toffola::Scripts::Items {

// An ingredient: falls to the bottom and is collected there. Destroyed, it only leaves; its
// pair handler does nothing.
class ItemIngredient : public Item {
  public:
    // Where its fall ends, the level target collects the ingredients on the bottom row.
    void OnStopFall() override;
};

}  // namespace Toffola::Scripts::Items

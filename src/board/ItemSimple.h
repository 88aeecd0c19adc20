#pragma once

#include "board/Item.h"

namespace Toffola::Scripts::Items {

// The plain coloured piece (kind NONE).
class ItemSimple : public Item {
  public:
    // Hits the square (breaking a layer under the item, hitting obstacles next to it), then
    // removes the item.
    void Destroy(Item* item1, Item* item2) override;
    // A plain item swapped with a bonus item lets the bonus decide.
    void Check(Item* item1, Item* item2) override;
    bool IsStaticOnStart() override { return StaticBeforePlay(); }
};

}  // namespace Toffola::Scripts::Items

#pragma once

#include "board/Item.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace Toffola::Scripts::Items {

// A striped bonus: a HORIZONTAL_STRIPED item clears its row, a VERTICAL_STRIPED item its column.
// Swapped with another striped item it fires a cross, with a package a band three lines wide.
class ItemStriped : public Item {
  public:
    // The striped item whose orientation decides the line.
    Platform::Ref<Item> itemMain;

    void Destroy(Item* item1, Item* item2) override;
    void Check(Item* item1, Item* item2) override;

    // Two striped items: the full row and column through item1's square.
    void CheckStripes(Item* item1, Item* item2);
    // A striped item and a package: the three rows and columns through the package's block.
    Platform::Routine CheckStripePackage(Platform::Ref<Item> item1, Platform::Ref<Item> item2);
};

}  // namespace Toffola::Scripts::Items

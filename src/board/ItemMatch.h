#pragma once

#include <vector>

#include "board/ItemsTypes.h"
#include "platform/core/Ref.h"

namespace Toffola::Scripts::Items {

class Item;

// One group of like items found around an item: its members, their colour and the bonus kind the
// group forms (NONE when it forms none). Kept as handles: a swap holds its groups across waits.
struct ItemMatch {
    std::vector<Platform::Ref<Item>> items;
    int color = -1;
    ItemsTypes nextType = ItemsTypes::NONE;

    bool Contains(const Item* item) const {
        for (const auto& i : items)
            if (i.Get() == item) return true;
        return false;
    }
};

}  // namespace Toffola::Scripts::Items

#pragma once

#include <vector>

#include "board/Item.h"
#include "platform/core/Ref.h"

namespace Toffola::Scripts::Level {

// The item list of a wait condition: taken once from the active field when the wait is built,
// then only shrunk to the items that still exist and are active, so a frame's check is one pass
// over what is left.
class ItemWatch {
  public:
    // The items of the level controller's active field (none without one).
    ItemWatch();

    // Drops the items that vanished or were deactivated; true when some remaining item has the
    // flag `test` reads.
    template <class Test>
    bool Any(const Test& test) {
        bool any = false;
        std::erase_if(items_, [&](const Platform::Ref<Items::Item>& ref) {
            Items::Item* item = ref.Get();
            if (!item || !item->gameObject()->activeInHierarchy()) return true;
            any = any || test(*item);
            return false;
        });
        return any;
    }

    std::vector<Platform::Ref<Items::Item>>& items() { return items_; }

  private:
    std::vector<Platform::Ref<Items::Item>> items_;
};

}  // namespace Toffola::Scripts::Level

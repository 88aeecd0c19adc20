#pragma once

#include <vector>

#include "board/Item.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace Toffola::Scripts::Items {

class MarmaladeFly;

// A marmalade bonus: when destroyed it launches its flies (its children), each of which seeks
// out and destroys one item; the marmalade goes back to the pool when all of them are done.
class ItemMarmalade : public Item {
  public:
    bool noMarmaladeLaunch = false;  // leave without launching
    bool destroyStarted = false;     // the flies of this life are out
    std::vector<Platform::Ref<MarmaladeFly>> marmalades;

    void Awake() override;
    void InitItem() override;
    void OnDisable() override;
    void Destroy(Item* item1, Item* item2) override;
    void Check(Item* item1, Item* item2) override;

    // Launches every fly carrying `type`.
    void CreateMarmalade(ItemsTypes type);

  private:
    Platform::Routine WaitForFlies();
};

}  // namespace Toffola::Scripts::Items

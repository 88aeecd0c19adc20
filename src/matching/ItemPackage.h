#pragma once

#include "board/Item.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace Toffola::Scripts::Items {

// A package bonus: destroys the 3 x 3 block around it after a delay, holding falling back
// meanwhile (its ItemDestroyAnimation runs the sequence).
class ItemPackage : public Item {
  public:
    Platform::Ref<Platform::GameObject> explosion;
    Platform::Ref<Platform::GameObject> explosion2;
    Platform::Ref<Platform::GameObject> circle;

    void Destroy(Item* item1, Item* item2) override;
    void Check(Item* item1, Item* item2) override;
    // Leaving the board ends the package's hold on falling.
    void OnDisable() override;

  private:
    Platform::Ref<Platform::GameObject> blocker_;
};

}  // namespace Toffola::Scripts::Items

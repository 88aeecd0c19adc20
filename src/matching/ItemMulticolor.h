#pragma once

#include <functional>
#include <string>
#include <vector>

#include "board/Item.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace Toffola::Scripts::Items {

// A multicolour bonus: destroys every item of one colour. Swapped with a bonus item it turns
// the partner's colour into the partner's kind, with another multicolour it sweeps the board.
class ItemMulticolor : public Item {
  public:
    static constexpr float kPace = 0.2f;       // seconds after every second item
    static constexpr float kSweepStep = 0.1f;  // seconds between the columns of the sweep

    std::string LightningTemplate = "Prefabs/Effects/Lightning";
    // Set by a pair effect when either item stands on jelly: every hit square becomes jelly.
    bool jellySpread = false;

    void InitItem() override;
    void Destroy(Item* item1, Item* item2) override;
    void Check(Item* item1, Item* item2) override;

    // Destroys every item of `color` on the field, paced, then asks for matches and fades out.
    void DestroyColor(int color);
    // Runs `action` on every item still on the board, pausing 0.2 s after every second one
    // (after a lone item too); then, when `onFinished` is given, 0.2 s and `onFinished`.
    Platform::Routine IterateItems(std::vector<Platform::Ref<Item>> items,
                                   std::function<void(Item&)> action,
                                   std::function<void()> onFinished);
    void CreateLightning(Item& from, Item& to);

  private:
    // Multicolour with a striped item, a package or a marmalade.
    Platform::Routine SetTypeByColor(Platform::Ref<ItemMulticolor> self, Platform::Ref<Item> item2);
    // Multicolour with multicolour: every column from the left through the pipeline.
    Platform::Routine SweepBoard(Platform::Ref<Item> item2);
    void Spread(Item& item);
};

}  // namespace Toffola::Scripts::Items

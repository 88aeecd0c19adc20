#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "board/SubTargetContainer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Toffola::Scripts::Items {
class Item;
}
namespace Toffola::Scripts::Blocks {
class Square;
}

namespace Toffola::Scripts::TargetScripts {

// The level's target: counts destroyed items and squares and decides the field and the level.
// The kinds (CollectItems, Ingredients, JellyBlock, Stars, and the obstacle target of every
// square kind with a target: SolidBlock, SugarSquare) derive from it and are made by name
// through TargetKinds.
class Target {
  public:
    virtual ~Target() = default;

    int amount = 0;
    int destAmount = 0;
    std::vector<std::shared_ptr<Level::SubTargetContainer>> subTargetContainers;
    std::string description;

    virtual int GetDestinationCount() = 0;
    virtual int GetDestinationCountSublevel() = 0;
    virtual void InitTarget() = 0;
    virtual int CountTarget() = 0;
    virtual int GetCount(const std::string& spriteName) = 0;
    virtual int CountTargetSublevel() = 0;
    virtual void FulfillTarget(std::span<Items::Item* const> items) = 0;
    virtual void FulfillTarget(std::span<Blocks::Square* const> squares) = 0;
    virtual bool IsTargetReachedSublevel() = 0;
    virtual bool IsTotalTargetReached() = 0;
    virtual void FulfillTargets(std::span<Items::Item* const>) {}
    virtual void FulfillTargets(std::span<Blocks::Square* const>) {}
    virtual void CheckTargetItemsAfterDestroy() {}
    virtual bool IsIngredientRequire() { return false; }
    // An object marked as counted for the target was destroyed (TargetComponent's event).
    virtual void DestroyEvent(Platform::GameObject* /*obj*/) {}

    // Marks an object that counts for this target (an item, or a square's layer); the targets
    // module puts its marker component on it.
    virtual void MarkCounted(Blocks::Square& /*layer*/) {}
    // The item has just got its colour: it is marked as counted when a sub-target with a count
    // above 0 collects things of the item's tag.
    virtual void SetItemTarget(Items::Item& /*item*/) {}
    // The collect flights this target started that are still in the air (the cascade loop
    // waits while any exists).
    virtual std::vector<Platform::Ref<Platform::GameObject>> CollectFlights() const { return {}; }

    void CheckItems(std::span<Items::Item* const> items) { FulfillTarget(items); }
    void CheckSquare(std::span<Blocks::Square* const> squares) { FulfillTarget(squares); }
    void CheckSquares(std::span<Blocks::Square* const> squares) { FulfillTargets(squares); }
};

}  // namespace Toffola::Scripts::TargetScripts

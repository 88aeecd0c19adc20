#pragma once

namespace Toffola::Platform {
class GameObject;
}

namespace Toffola::Scripts::Items {

class Item;

// The behaviour every item kind implements: what happens when it is destroyed, and how the
// board asks it whether it takes part in matches and explosions.
class IItemInterface {
  public:
    virtual ~IItemInterface() = default;

    // The kind's destruction effect; `item1` is the item being destroyed, `item2` a partner
    // (the other item of a bonus swap) or null.
    virtual void Destroy(Item* item1, Item* item2) = 0;
    virtual Platform::GameObject* GetItemObject() = 0;
    virtual bool IsCombinable() = 0;
    // Whether other effects may destroy the item.
    virtual bool IsExplodable() = 0;
    virtual void SetExplodable(bool setExplodable) = 0;
    // The item does not move while the level is being set up.
    virtual bool IsStaticOnStart() = 0;
    // Drawing order of the item's picture.
    virtual void SetOrder(int i) = 0;
    // The item this behaviour belongs to (the nearest Item upwards).
    virtual Item* GetParentItem() = 0;
};

}  // namespace Toffola::Scripts::Items

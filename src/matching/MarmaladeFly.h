#pragma once

#include <functional>
#include <vector>

#include "board/IntVector2.h"
#include "board/ItemsTypes.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Tween.h"
#include "platform/Vector3.h"

namespace Toffola::Scripts::Items {

class Item;
class ItemMarmalade;

// One flying jam of a marmalade: launched, it flies out, looks for a target (or takes the one
// set in the level editor), homes in on it and destroys it, turning it first into
// `nextItemType` when it carries one.
class MarmaladeFly : public Platform::Behaviour {
  public:
    static constexpr float kHomingTime = 0.4f;
    static constexpr float kSearchPause = 0.01f;

    std::string explosionTemplate = "Prefabs/Effects/MarmaladeExplosion";
    std::function<void()> callback;
    bool reachedTarget = false;
    ItemsTypes nextItemType = ItemsTypes::NONE;
    bool setJelly = false;
    std::vector<Level::IntVector2> targets;  // (column, row) set in the level editor
    float animationTime = 1.5f;
    Platform::Vector3 pos;
    float rot = 0.0f;
    Platform::Vector3 scale{1.0f, 1.0f, 1.0f};
    int originSortingOrder = 2;
    Platform::Vector3 startDirection{0.0f, -0.6f, 0.0f};
    Platform::Ref<ItemMarmalade> thisItem;
    Platform::Ref<Item> TargetItem;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The launch flight: out by -startDirection, then to a point near the field's middle, then
    // the target search.
    void SetDirection();
    // Shows the fly and takes the first unclaimed editor target.
    void StartFly();
    // Picks the nearest candidate; leaves TargetItem none when there is none.
    void FindTarget();
    void ReachItem();

  private:
    Platform::Routine FindTargetLoop();
    void CheckTargetUpdate();
    void DestroyMarmalade();
    void Claim(Item* item);
    void ResetFly();
    std::vector<Item*> Candidates() const;

    bool saved_ = false;
    Platform::Tween homing_;
};

}  // namespace Toffola::Scripts::Items

#pragma once

#include <functional>
#include <vector>

#include "board/ILongDestroyable.h"
#include "board/IntVector2.h"
#include "board/ItemsTypes.h"
#include "platform/animation/Tween.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/routines/Routine.h"

namespace Toffola::Scripts::Items {

class Item;
class ItemMarmalade;

// One flying jam of a marmalade: launched, it flies out, looks for a target (or takes the one
// set in the level editor), homes in on it and destroys it, turning it first into
// `nextItemType` when it carries one. From its launch until it is put to rest it is one of its
// field's long destructions.
class MarmaladeFly : public Platform::Behaviour, public ILongDestroyable {
  public:
    static constexpr float kHomingTime = 0.4f;
    static constexpr float kSearchPause = 0.01f;
    static constexpr int kPriority = 1;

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

    // --- ILongDestroyable: the flight -----------------------------------------------------------
    // `callback` runs when the fly is put to rest (at once when it is not flying).
    void SecondPartDestroyAnimation(std::function<void()> callback) override;
    bool CanBeStarted() override { return gameObject()->activeInHierarchy(); }
    bool IsAnimationFinished() override { return !launched_; }
    int GetPriority() override { return kPriority; }

  private:
    Platform::Routine FindTargetLoop();
    void CheckTargetUpdate();
    void DestroyMarmalade();
    void Claim(Item* item);
    void ResetFly();
    std::vector<Item*> Candidates() const;

    bool saved_ = false;
    bool launched_ = false;
    std::vector<std::function<void()>> flightDone_;
    Platform::Tween homing_;
};

}  // namespace Toffola::Scripts::Items

/*
 * Carries one fly from its launch to the item it destroys. SetDirection starts the flight and
 * registers it with the field, FindTargetLoop searches until an item is claimed, and the homing
 * tween ends in ReachItem, which destroys the target and deactivates this object. Deactivation
 * leads through OnDisable to ResetFly, which runs the waiting callbacks and restores the saved
 * pose, so the object can be launched again. A claim has two sides, TargetItem here and
 * marmaladeTarget on the item, and both must be set and cleared together.
 */
#include "matching/MarmaladeFly.h"

#include <algorithm>

#include "board/BlockKinds.h"
#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/LevelData.h"
#include "board/Square.h"
#include "board/TargetComponent.h"
#include "matching/BonusBoard.h"
#include "matching/ItemMarmalade.h"
#include "matching/MarmaladeUtils.h"
#include "platform/animation/TweenEase.h"
#include "platform/animation/Tweens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/draw/SpriteRenderer.h"

namespace Toffola::Scripts::Items {

using Blocks::Square;
using Level::SquareTypes;
using Platform::Vector3;

namespace {

constexpr float kLaunchScale = 1.5f;
constexpr float kHomingScale = 1.2f;
constexpr float kWanderRadius = 3.0f;

// Stricter than Explodable alone: falling, destroying and just created items are refused too. The
// jelly list and the last fallback in Candidates do without these extra tests.
bool Eligible(Item* it) {
    return it && it->Explodable() && !it->needFall && !it->falling && !it->destroying &&
           !it->JustCreatedItem();
}

bool HasTargetComponent(const Item& item) {
    return item.gameObject()->GetComponent<TargetScripts::TargetComponent>() != nullptr;
}

void SetSorting(Platform::GameObject& go, const std::string& layer, int order) {
    for (auto* r : go.GetComponentsInChildren<Platform::SpriteRenderer>(true)) {
        r->SetSortingLayerName(layer);
        r->sortingOrder = order;
    }
}

}  // namespace

void MarmaladeFly::Awake() {
    // The rest pose is saved once; a later call could capture a pose changed by a flight, and
    // ResetFly would then restore that one.
    if (saved_) return;
    saved_ = true;
    pos = transform()->localPosition();
    rot = transform()->localRotation();
    scale = transform()->localScale();
}

void MarmaladeFly::OnEnable() {
    ResetFly();
}

void MarmaladeFly::OnDisable() {
    ResetFly();
}

void MarmaladeFly::ResetFly() {
    if (launched_) {
        // The flag is cleared and the list moved out before any callback runs, so a callback that
        // asks again sees a finished flight and cannot change the list being walked.
        launched_ = false;
        auto done = std::move(flightDone_);
        flightDone_.clear();
        for (auto& callback : done)
            if (callback) callback();
    }
    Platform::Tweens::Kill(gameObject());
    StopAllCoroutines();
    // The item's side of the claim is dropped only while it still names this fly; a claim by
    // another fly stays.
    if (Item* target = TargetItem.Get(); target && target->marmaladeTarget.Get() == gameObject())
        target->marmaladeTarget = nullptr;
    TargetItem = nullptr;
    reachedTarget = false;
    SetSorting(*gameObject(), "Default", originSortingOrder);
    transform()->SetLocalPosition(pos);
    transform()->SetLocalRotation(rot);
    transform()->SetLocalScale(scale);
}

void MarmaladeFly::SetDirection() {
    // Where it wanders is drawn from the game's one random source, so the seed decides it.
    Level::FieldBoard* f = thisItem ? thisItem->field.Get() : nullptr;
    // Set before registering with the field, because IsAnimationFinished answers from this flag.
    launched_ = true;
    if (f) f->AddLongDestroyable(Platform::Ref<Platform::Object>(this), *this);
    const auto centre = f ? f->GetPosition() : Platform::Vector2{};
    const auto offset = Platform::Random::insideUnitCircle() * kWanderRadius;
    Platform::Transform* t = transform();
    // Subtracting means the fly leaves against startDirection: with the default (0, -0.6, 0), a
    // fly at y = 2 moves up to y = 2.6.
    const Vector3 out = t->position() - startDirection;
    const Vector3 wander{centre.x + offset.x, centre.y + offset.y, t->position().z};
    Platform::Ref<MarmaladeFly> self(this);
    auto flight = Platform::Tweens::Sequence();
    // Tying the sequence to the object lets Tweens::Kill(gameObject()) stop it in ResetFly.
    flight.SetTarget(gameObject());
    flight.Append(Platform::Tweens::Move(t, out, animationTime));
    flight.Append(Platform::Tweens::Move(t, wander, animationTime).OnComplete([self] {
        if (self && self->gameObject()->activeInHierarchy())
            self->StartCoroutine(self->FindTargetLoop());
    }));
    // Scale and rotation are not appended to the sequence, so they run beside its first leg and
    // last as long as it does.
    Platform::Tweens::Scale(t, kLaunchScale, animationTime);
    Platform::Tweens::Rotate(t, t->rotation() + 360.0f, animationTime,
                             Platform::RotateMode::FastBeyond360);
}

void MarmaladeFly::SecondPartDestroyAnimation(std::function<void()> callback) {
    // A callback is kept only while a flight is under way, since ResetFly is what runs the kept
    // ones; otherwise it would wait for an end that never comes.
    if (launched_ && gameObject()->activeInHierarchy()) {
        flightDone_.push_back(std::move(callback));
        return;
    }
    if (callback) callback();
}

void MarmaladeFly::StartFly() {
    SetSorting(*gameObject(), "ItemMask", 10);
    const Level::FieldBoard* f = thisItem ? thisItem->field.Get() : nullptr;
    if (!f) return;
    for (const auto& cell : targets) {
        Square* s = f->GetSquare(cell.x, cell.y);
        Item* it = s ? s->Item() : nullptr;
        // Once TargetItem is set the remaining cells fail this test. With targets (2, 3) and (4,
        // 1), the first fly claims the item at (2, 3); a second fly finds that one taken and
        // claims (4, 1).
        if (it && !it->marmaladeTarget && !TargetItem) Claim(it);
    }
}

void MarmaladeFly::Claim(Item* item) {
    TargetItem = item;
    if (item) item->marmaladeTarget = gameObject();
}

// Builds the list in order of preference: each later source is tried only while the list is still
// empty. The result may be empty, in which case FindTargetLoop pauses and asks again.
std::vector<Item*> MarmaladeFly::Candidates() const {
    const Level::FieldBoard* f = thisItem ? thisItem->field.Get() : nullptr;
    if (!f) return {};
    auto claimable = [this](std::vector<Item*>& list) {
        std::erase_if(list,
                      [this](Item* it) { return !MarmaladeUtils::MarmaladeCondition(it, *this); });
    };
    std::vector<Item*> list;
    if (setJelly) {
        for (const auto& ref : f->squaresArray) {
            const Square* s = ref.Get();
            Item* it = s ? s->Item() : nullptr;
            if (s && !s->IsNone() && !BonusBoard::IsJelly(s) && it && it->Explodable())
                list.push_back(it);
        }
        claimable(list);
    } else {
        list = f->GetLonelyItemsOrCage();
        std::erase_if(list, [](Item* it) { return !Eligible(it); });
    }
    if (list.empty()) {
        for (const auto& ref : f->squaresArray) {
            const Square* s = ref.Get();
            Item* it = s ? s->Item() : nullptr;
            // Looks for non-combinable items that carry a target component, but aims at the
            // explodable item on the next square rather than at the carrier itself.
            if (!s || s->IsNone() || !it || it->Combinable || !HasTargetComponent(*it)) continue;
            Square* next = s->nextSquare.Get();
            Item* below = next ? next->Item() : nullptr;
            if (below && below->Explodable()) list.push_back(below);
        }
        claimable(list);
    }
    const auto* level = f->context->levelData.get();
    // Searching with rfind from position 0 can match only at the start: "Blocks/X" passes,
    // "Items/Blocks/X" does not.
    if (list.empty() && level && level->target && !level->target->templates.empty() &&
        level->target->templates.front().rfind("Blocks/", 0) == 0) {
        if (const auto* target = Blocks::BlockKinds::Find(level->target->name)) {
            const auto kind = target->type;
            for (const auto& ref : f->squaresArray) {
                const Square* s = ref.Get();
                Item* it = s ? s->Item() : nullptr;
                if (s && (s->type == kind || s->IsTypeExist(kind)) && Eligible(it))
                    list.push_back(it);
            }
            claimable(list);
        }
    }
    if (list.empty()) {
        list = f->GetItems(false, nullptr, true);
        std::erase_if(list, [](Item* it) { return !it->Explodable(); });
        claimable(list);
    }
    // The list from GetLonelyItemsOrCage has only been through Eligible so far; this pass removes
    // the items claimed by other flies and the fly's own marmalade.
    claimable(list);
    return list;
}

void MarmaladeFly::FindTarget() {
    const auto list = Candidates();
    const Vector3 at = transform()->position();
    Item* best = nullptr;
    float bestDistance = 0.0f;
    for (Item* it : list) {
        const Vector3 p = it->transform()->position();
        const float d = Platform::Vector2::Distance({at.x, at.y}, {p.x, p.y});
        // The strict comparison keeps the earlier item on a tie: for distances 3, 2, 2 the second
        // item wins. The null test lets the first item in whatever its distance.
        if (!best || d < bestDistance) {
            best = it;
            bestDistance = d;
        }
    }
    if (best) Claim(best);
}

Platform::Routine MarmaladeFly::FindTargetLoop() {
    // A target already claimed by StartFly skips the search altogether.
    while (!TargetItem) {
        FindTarget();
        if (TargetItem) break;
        co_await Platform::WaitForSeconds(kSearchPause);
    }
    // Ends what is left of earlier tweens, such as a paused homing move, so that two moves never
    // drive the transform at once.
    Platform::Tweens::Kill(gameObject());
    Platform::Ref<MarmaladeFly> self(this);
    Platform::Transform* t = transform();
    // The end point is the target's position at this moment; the tween does not follow a target
    // that moves during the flight.
    homing_ = Platform::Tweens::Move(t, TargetItem->transform()->position(), kHomingTime)
                  .SetEase(Platform::Ease::InOutBack)
                  .OnUpdate([self] {
                      if (self) self->CheckTargetUpdate();
                  })
                  .OnComplete([self] {
                      if (self) self->ReachItem();
                  });
    Platform::Tweens::Scale(t, kHomingScale, kHomingTime);
}

// Runs on every homing update and gives up a target that is gone, inactive or being destroyed.
// Pausing keeps OnComplete from calling ReachItem while a new search runs; FindTargetLoop kills
// the paused tween once it has another target.
void MarmaladeFly::CheckTargetUpdate() {
    Item* target = TargetItem.Get();
    if (target && !target->destroying && target->gameObject()->activeInHierarchy()) return;
    homing_.Pause();
    if (target && target->marmaladeTarget.Get() == gameObject()) target->marmaladeTarget = nullptr;
    // Must be none before the loop starts, or the loop would skip its search and use the old
    // target again.
    TargetItem = nullptr;
    StartCoroutine(FindTargetLoop());
}

void MarmaladeFly::ReachItem() {
    Item* target = TargetItem.Get();
    if (!gameObject()->activeInHierarchy() || !target) return;
    // The square is reached through the target, so the jelly is laid before the target is
    // destroyed.
    if (setJelly)
        if (Square* s = target->square.Get())
            s->SetType(SquareTypes::JellyBlock, 1, SquareTypes::NONE, 1);
    reachedTarget = true;
    // Destroying the target may take this fly's item (and this behaviour) with it.
    Platform::Ref<MarmaladeFly> self(this);
    if (callback) callback();
    // Only a target of type NONE or MULTICOLOR is converted; any other type is destroyed as it is,
    // and the carried bonus is not used.
    if (nextItemType != ItemsTypes::NONE && (target->currentType == ItemsTypes::NONE ||
                                             target->currentType == ItemsTypes::MULTICOLOR)) {
        // The target becomes the carried bonus, which goes off at once.
        target->NextType(nextItemType);
        target->ChangeType(
            [](Item* made) {
                if (made) made->DestroyItem(false, true, nullptr, false);
            },
            false);
    } else {
        target->DestroyItem(true, true, thisItem.Get(), false);
    }
    if (self) DestroyMarmalade();
}

// Deactivation comes last because ResetFly then moves the fly back to its rest pose; the explosion
// has to read the position before that. The callbacks waiting for the flight therefore run after
// FindMatches has been called.
void MarmaladeFly::DestroyMarmalade() {
    if (auto* boom = Platform::Templates::Instantiate(explosionTemplate))
        boom->transform()->SetPosition(transform()->position());
    BonusBoard::FindMatches();
    gameObject()->SetActive(false);
}

}  // namespace Toffola::Scripts::Items

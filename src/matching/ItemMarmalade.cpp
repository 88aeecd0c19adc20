/*
 * Runs a bonus item that sends out its child flies when it is destroyed. A swap enters through
 * Check, which gives a multicolour partner the lead and otherwise goes on to Destroy. Destroy
 * launches the flies at most once per life, and a routine then returns the object to the pool. The
 * two flags reset in InitItem decide between launching and leaving quietly.
 */
#include "matching/ItemMarmalade.h"

#include <algorithm>

#include "board/ObjectPooler.h"
#include "board/Square.h"
#include "matching/BonusBoard.h"
#include "matching/MarmaladeFly.h"
#include "platform/core/GameObject.h"

namespace Toffola::Scripts::Items {

void ItemMarmalade::Awake() {
    Item::Awake();
    marmalades.clear();
    for (auto* fly : GetComponentsInChildren<MarmaladeFly>(true)) {
        fly->thisItem = this;
        marmalades.emplace_back(fly);
    }
}

void ItemMarmalade::InitItem() {
    Item::InitItem();
    noMarmaladeLaunch = false;
    destroyStarted = false;
    // WaitForFlies takes an inactive fly for a finished one, so the flies of a reused item must be
    // active again before the next launch.
    for (const auto& fly : marmalades)
        if (fly) fly->gameObject()->SetActive(true);
}

void ItemMarmalade::OnDisable() {
    Item::OnDisable();
    // The square is cleared only while it still holds this item; another item that has taken the
    // place stays.
    if (Blocks::Square* sq = square.Get(); sq && sq->Item() == this) sq->SetItem(nullptr);
    SetSquare(nullptr);
}

void ItemMarmalade::Destroy(Item* item1, Item* item2) {
    Item* self = item1 ? item1 : this;
    if (BonusBoard::OnWire(*self)) {
        // Still marked as being destroyed: the cascade's watchdog sets it off again later.
        self->square->DestroyBlock();
        return;
    }
    self->SetDestroying(true);
    const ItemsTypes t = item2 ? item2->currentType : ItemsTypes::NONE;
    if (!noMarmaladeLaunch && !destroyStarted) {
        destroyStarted = true;
        CreateMarmalade(t);
    }
    if (t == ItemsTypes::NONE) {
        if (noMarmaladeLaunch) DestroyBehaviour();
    } else if (t == ItemsTypes::MARMALADE) {
        // The null partner sends the other marmalade down its lone path, so the two do not keep
        // destroying each other in turn.
        item2->GetTopItemInterface()->Destroy(item2, nullptr);
    } else if (item2->Combinable) {
        item2->DestroyItem(false, true, nullptr, false);
    } else if (t == ItemsTypes::MULTICOLOR) {
        item2->DestroyBehaviour();
    } else if (noMarmaladeLaunch) {
        DestroyBehaviour();
    }
}

void ItemMarmalade::Check(Item* item1, Item* item2) {
    if (BonusBoard::TypeOf(item2) == ItemsTypes::MULTICOLOR)
        item2->Check(item2, item1);
    else if (item2 && item2->currentType != ItemsTypes::NONE)
        Destroy(item1, item2);
    BonusBoard::FindMatches();
}

void ItemMarmalade::CreateMarmalade(ItemsTypes type) {
    // Striped and package partners travel with the flies; for a marmalade, multicolour or
    // ingredient partner each fly carries NONE.
    const bool carried = type != ItemsTypes::MULTICOLOR && type != ItemsTypes::MARMALADE &&
                         type != ItemsTypes::INGREDIENT;
    Item* last = BonusBoard::LastSwitchedItem();
    const bool jelly =
        BonusBoard::IsJelly(square.Get()) || (last && BonusBoard::IsJelly(last->square.Get()));
    for (const auto& ref : marmalades) {
        MarmaladeFly* fly = ref.Get();
        if (!fly) continue;
        fly->targets = itemForEditor ? itemForEditor->TargetMarmaladePositions
                                     : std::vector<Level::IntVector2>{};
        fly->nextItemType = carried ? type : ItemsTypes::NONE;
        fly->setJelly = jelly;
        fly->SetDirection();
        fly->StartFly();
    }
    StartCoroutine(WaitForFlies());
}

Platform::Routine ItemMarmalade::WaitForFlies() {
    // A fly that is gone counts as done, and an empty list ends the wait at once.
    Platform::WaitWhile flying([this] {
        return std::any_of(marmalades.begin(), marmalades.end(),
                           [](const auto& fly) { return fly && fly->gameObject()->activeSelf(); });
    });
    co_await flying;
    ReturnToPool(gameObject());
}

}  // namespace Toffola::Scripts::Items

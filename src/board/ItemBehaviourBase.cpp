/*
 * Removes an item from the board and hands its object back to the pool. DestroyBehaviour starts
 * the DestroyDelay routine, which completes a pending kind change, then either unlinks and returns
 * the item or, if it is protected, calls StopDestroy and leaves it in place.
 */
#include "board/ItemBehaviourBase.h"

#include <memory>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/ObjectPooler.h"
#include "board/Square.h"
#include "platform/core/GameObject.h"

namespace Toffola::Scripts::Items {

void ItemBehaviourBase::DestroyBehaviour() {
    auto* item = GetComponent<Item>();
    if (item && gameObject()->activeInHierarchy()) StartCoroutine(DestroyDelay(item));
}

Platform::Routine ItemBehaviourBase::DestroyDelay(Platform::Ref<Item> item) {
    if (!item) co_return;
    if (item->nextType != ItemsTypes::NONE) {
        // The new kind takes the square first; its callback comes before the first wait.
        auto changed = std::make_shared<bool>(false);
        item->ChangeType([changed](Item*) { *changed = true; }, true);
        Platform::WaitUntil replaced([changed] { return *changed; });
        co_await replaced;
        // The item may have gone during the wait, so the reference is tested again before its
        // protection flags are read.
        if (!item) co_return;
    }
    if (!item->dontDestroyOnThisMove && !item->dontDestroyForThisCombine) {
        // Unlinking comes before pooling; otherwise a square could still name an object that the
        // pool hands out again.
        OnDestroyItem(*item);
        if (quit)
            Platform::Object::Destroy(item->gameObject());
        else
            ReturnToPool(item->gameObject());
        co_await Platform::WaitForSeconds(0.0f);
        co_return;
    }
    item->StopDestroy();
}

void ItemBehaviourBase::ReturnToPool(Platform::GameObject* go) {
    if (System::ObjectPooler::Instance && go->GetComponent<System::PoolBehaviour>())
        System::ObjectPooler::Instance->PutBack(go);
    else
        Platform::Object::Destroy(go);
}

void ItemBehaviourBase::OnDestroyItem(Item& item) {
    item.SetSquare(nullptr);
    // SetSquare cleared only the item's side. The search doesn't stop at the first hit, because a
    // moving item can sit in two cells.
    if (auto* f = item.field.Get())
        for (const auto& ref : f->squaresArray)
            if (auto* s = ref.Get(); s && s->Item() == &item) s->SetItem(nullptr);
    item.previousSquare = nullptr;
    item.tutorialItem = false;
    item.NextType(ItemsTypes::NONE);
}

}  // namespace Toffola::Scripts::Items

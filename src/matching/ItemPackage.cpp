/*
 * Handles a package's explosion from the first hit until those waiting for it are told. Destroy
 * holds falling back and marks the item, and Explode starts the ItemDestroyAnimation on the same
 * object, which reports to SequenceEnded after about 1.05 s (0.35 + 0.2 + 0.5). Meanwhile
 * animationFinished is false and the field has the package as a long destruction. Leaving the
 * board early ends the wait as well.
 */
#include "matching/ItemPackage.h"

#include "board/FieldBoard.h"
#include "board/ItemLevel.h"
#include "board/Square.h"
#include "matching/BonusBoard.h"
#include "matching/ItemDestroyAnimation.h"
#include "platform/core/Log.h"

namespace Toffola::Scripts::Items {

namespace {

std::string Identity(const Item* item) {
    return item ? std::to_string(item->gameObject()->GetInstanceID()) : "";
}

}  // namespace

void ItemPackage::Destroy(Item* item1, Item* item2) {
    Item* self = item1 ? item1 : this;
    if (BonusBoard::OnWire(*self)) {
        // A package never goes off in the hit that frees it.
        self->square->DestroyBlock();
        self->StopDestroy();
        return;
    }
    if (ItemLevel* host = BonusBoard::Host()) {
        // The blocker lives on its own child: it ends with the package's life on the board and
        // takes only itself along when it goes.
        if (!blocker_) {
            blocker_ = Platform::GameObject::Create("GameBlocker", gameObject());
            host->AddFallBlocker(*blocker_);
        }
    }
    self->SetDestroying(true);
    if (BonusBoard::DestroyLog())
        Platform::Log::Info(" pre destroy  type " + std::string(ItemsTypesNames.Name(currentType)) +
                            Identity(this) + " " + Identity(self) + " : " + Identity(item2));
    Explode(self);
}

void ItemPackage::Explode(Item* item1) {
    auto* animation = GetComponent<ItemDestroyAnimation>();
    if (!animation) return;
    Platform::Ref<ItemPackage> self(this);
    animation->onEnded = [self] {
        if (self) self->SequenceEnded();
    };
    // A further hit during the sequence returns here, so the package is registered with the field
    // once per run and animationFinished turns false only after a real start.
    if (!animation->DestroyPackage(item1)) return;
    animationFinished = false;
    Level::FieldBoard* f = field.Get();
    if (!f && square) f = square->GetField();
    if (f) f->AddLongDestroyable(Platform::Ref<Platform::Object>(this), *this);
}

void ItemPackage::SequenceEnded() {
    animationFinished = true;
    // The list is moved out first, so a callback that queues another one does not change the list
    // being walked.
    auto done = std::move(secondPartDone_);
    secondPartDone_.clear();
    for (auto& callback : done)
        if (callback) callback();
}

void ItemPackage::OnDisable() {
    Item::OnDisable();
    if (blocker_) Platform::Object::Destroy(blocker_.Get());
    blocker_ = nullptr;
    // Taken off the board mid-sequence (its routine stops with it): nothing is left to wait for.
    if (!animationFinished) SequenceEnded();
}

void ItemPackage::SecondPartDestroyAnimation(std::function<void()> callback) {
    auto* animation = GetComponent<ItemDestroyAnimation>();
    if (animation && !animation->started && gameObject()->activeInHierarchy())
        Destroy(this, nullptr);
    // Destroy may not have started the sequence, as when a wire took the hit, so the flag is
    // tested again. The callback then runs at once and does not wait for an end that would not
    // come.
    if (animation && animation->started) {
        secondPartDone_.push_back(std::move(callback));
        return;
    }
    if (callback) callback();
}

bool ItemPackage::CanBeStarted() {
    return gameObject()->activeInHierarchy();
}

void ItemPackage::Check(Item* item1, Item* item2) {
    const ItemsTypes partner = BonusBoard::TypeOf(item2);
    // The partner leads its own combination, so the pair is passed on with the two swapped.
    if (partner == ItemsTypes::MULTICOLOR) item2->Check(item2, item1);
    if (BonusBoard::IsStriped(item2)) item2->Check(item2, item1);
    if (partner == ItemsTypes::MARMALADE) item2->Check(item2, item1);
    if (partner == ItemsTypes::PACKAGE && BonusBoard::TypeOf(item1) == ItemsTypes::PACKAGE) {
        item1->GetTopItemInterface()->Destroy(item1, item2);
        item2->GetTopItemInterface()->Destroy(item2, item1);
    }
}

}  // namespace Toffola::Scripts::Items

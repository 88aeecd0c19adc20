/*
 * Counts a bomb down by one at each turn end and reports failure when it reaches zero. Update arms
 * the bomb once per life, OnTurnEnd does the counting, and Destroy ends it early. The subscription
 * to the turn event is the shared state: -1 means none, and each way out of the countdown drops
 * it.
 */
#include "matching/ItemTimeBomb.h"

#include "board/FieldBoard.h"
#include "board/LevelData.h"
#include "matching/BombFailedAnimation.h"
#include "matching/BonusBoard.h"
#include "matching/CombineHooks.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/draw/TextMesh.h"

namespace Toffola::Scripts::Items {

void itemTimeBomb::InitItem() {
    Item::InitItem();
    Unsubscribe();
    armed_ = false;
}

void itemTimeBomb::Update() {
    Item::Update();
    if (armed_) return;
    // Arming waits for the field, which supplies both the timer and the turn event. The event must
    // be stored before Subscribe, and an earlier subscription dropped before the event is
    // replaced; InitItem and OnDisable see to that.
    Level::FieldBoard* f = field.Get();
    if (!f) return;
    armed_ = true;
    timer = startTimer = f->fieldData.bombTimer;
    turnEnd_ = f->context->onTurnEnd;
    Subscribe();
    ShowTimer();
}

void itemTimeBomb::OnDisable() {
    Item::OnDisable();
    Unsubscribe();
    armed_ = false;
}

void itemTimeBomb::Subscribe() {
    if (turnEnd_ && subscription_ < 0) {
        Platform::Ref<itemTimeBomb> self(this);
        subscription_ = turnEnd_->Subscribe([self] {
            if (self) self->OnTurnEnd();
        });
    }
}

void itemTimeBomb::Unsubscribe() {
    if (turnEnd_ && subscription_ >= 0) turnEnd_->Unsubscribe(subscription_);
    subscription_ = -1;
}

void itemTimeBomb::ShowTimer() {
    if (auto* label = timerLabel.Get()) label->text = std::to_string(timer);
}

void itemTimeBomb::OnTurnEnd() {
    if (destroying) return;
    --timer;
    // With a bombTimer of 3 the label shows 3, 2, 1, 0, and the hook is called at the third turn
    // end. Unsubscribing first keeps later turns from calling it again.
    if (timer < 1) {
        timer = 0;
        Unsubscribe();
        if (auto* hooks = BonusBoard::Hooks(); hooks && hooks->bombFailed) hooks->bombFailed();
    }
    ShowTimer();
}

void itemTimeBomb::Destroy(Item* item1, Item* item2) {
    (void)item2;
    Item* self = item1 ? item1 : this;
    if (BonusBoard::WireHolds(*self)) return;
    // Comes after the wire test, so a bomb held by a wire stays subscribed and keeps counting.
    Unsubscribe();
    BonusBoard::PlayOneShot("explosion");
    if (auto* boom = Platform::Templates::Instantiate(explosion))
        boom->transform()->SetPosition(self->transform()->position());
    self->DestroyBehaviour();
}

void itemTimeBomb::ExlodeAnimation(bool hide, std::function<void()> callback) {
    (void)hide;
    if (Level::FieldBoard* f = field.Get())
        if (auto& level = f->context->levelData) level->limit = 0;
    if (!callback) callback = OnExlodeAnimationFinished;
    for (auto* animator : GetComponentsInChildren<Platform::Animator>(true))
        animator->SetEnabled(false);
    // The callback still runs, at once, when the object has no BombFailedAnimation to pass it to.
    if (auto* animation = GetComponent<BombFailedAnimation>())
        animation->BombFailed(Platform::Vector3{}, 10.0f, std::move(callback));
    else if (callback)
        callback();
}

}  // namespace Toffola::Scripts::Items

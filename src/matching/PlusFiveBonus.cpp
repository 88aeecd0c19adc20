/*
 * Turns the "Destroy" event into extra time: the marker lets go of its item, plays out on its own
 * and raises the level's limit.
 */
#include "matching/PlusFiveBonus.h"

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/LevelData.h"
#include "matching/BonusBoard.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Toffola::Scripts::Items {

void PlusFiveBonus::OnAnimationEvent(const std::string& eventName) {
    if (eventName == "Destroy") Destroy();
}

void PlusFiveBonus::Destroy() {
    // The item and its level are looked up before SetParent(nullptr), since a detached marker no
    // longer has the item among its parents.
    Item* item = GetComponentInParent<Item>();
    std::shared_ptr<Level::LevelData> level;
    if (item) {
        if (Level::FieldBoard* f = item->field.Get()) level = f->context->levelData;
        if (item->plusTimeObj.Get() == gameObject()) item->plusTimeObj = nullptr;
    }
    gameObject()->SetParent(nullptr, true);
    if (auto* animator = GetComponent<Platform::Animator>()) animator->SetTrigger("destroy");
    Platform::Object::Destroy(gameObject(), kLifetime);
    if (level && BonusBoard::IsPlaying()) level->limit += kSeconds;
}

}  // namespace Toffola::Scripts::Items

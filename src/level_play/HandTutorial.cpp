#include "level_play/HandTutorial.h"

#include "board/Item.h"
#include "level_play/LevelManager.h"
#include "matching/AI.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/routines/YieldInstructions.h"

namespace Toffola::Scripts::Level {

using Platform::Vector3;

void HandTutorial::OnEnable() {
    const Core::AI* ai = Core::AI::THIS;
    tipItem = ai ? ai->tipItem : nullptr;
    vDirection = ai ? ai->vDirection : Vector3::zero();
    Items::Item* item = tipItem.Get();
    // Shown without a move (an overlay active from the start): nothing to point at.
    if (!item) return;
    item->tutorialUsableItem = true;
    if (LevelManager* controller = LevelManager::THIS) controller->tutorialTime = true;
    transform()->SetPosition(item->transform()->position());
    StartCoroutine(Slide());
}

Platform::Routine HandTutorial::Slide() {
    // Ends with the overlay: the routine stops when the hand is deactivated.
    while (tipItem) {
        const Vector3 origin = tipItem->transform()->position();
        const Vector3 to = origin + vDirection + kOffset;
        Vector3 at = origin + kOffset;
        transform()->SetPosition(at);
        while (at != to) {
            co_await Platform::WaitForFixedUpdate{};
            at = Vector3::MoveTowards(at, to, kSpeed * Platform::Time::fixedDeltaTime());
            transform()->SetPosition(at);
        }
        co_await Platform::WaitForFixedUpdate{};
    }
}

}  // namespace Toffola::Scripts::Level

/*
 * The wait and a routine on the controller share one flag, so the routine can still write it after
 * the wait is gone.
 */
#include "level_play/WaitForSecCustom.h"

#include "level_play/LevelManager.h"
#include "platform/routines/YieldInstructions.h"

namespace Toffola::Scripts::Level {

WaitForSecCustom::WaitForSecCustom(float seconds) : s(seconds) {
    auto* controller = LevelManager::THIS;
    // With no active controller to run the routine, the flag is set here, or the caller would wait
    // forever.
    if (controller && controller->gameObject()->activeInHierarchy())
        controller->StartCoroutine(Run(stopWait, s));
    else
        *stopWait = true;
}

Platform::Routine WaitForSecCustom::Run(std::shared_ptr<bool> flag, float seconds) {
    *flag = true;
    co_await Platform::WaitForSeconds(seconds);
}

}  // namespace Toffola::Scripts::Level

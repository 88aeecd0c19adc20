#include "level_play/LevelServices.h"

#include "level_play/LevelManager.h"
#include "platform/YieldInstructions.h"

namespace Toffola::Scripts::Level {

namespace {

// Enters Win once the running cascade has settled.
Platform::Routine WinAfterCascade(Platform::Ref<LevelManager> controller) {
    co_await Platform::WaitWhile(
        [controller] { return controller && controller->findMatchesStarted; });
    if (controller && controller->gameStatus() == GameState::PreWinAnimations)
        controller->gameStatus(GameState::Win);
}

}  // namespace

void LevelServices::OpenPrePlay(LevelManager& controller) {
    controller.gameStatus(GameState::Tutorial);
}

void LevelServices::WaitForTutorial(LevelManager& controller) {
    if (controller.gameStatus() == GameState::Tutorial) controller.gameStatus(GameState::Playing);
}

void LevelServices::PreWinAnimations(LevelManager& controller) {
    controller.StartCoroutine(WinAfterCascade(&controller));
}

}  // namespace Toffola::Scripts::Level

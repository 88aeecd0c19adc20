/*
 * Connects a level run to the hint scanner and moves the controller through the states around
 * play. The pre-play step enters Tutorial, the tutorial step turns that into Playing, and the win
 * step lets the cascade settle before entering Win. Scanner and controller reach each other
 * through closures that test their reference before using it.
 */
#include "level_play/LevelServices.h"

#include "level_play/LevelManager.h"
#include "level_play/PreBoosts.h"
#include "matching/AI.h"
#include "platform/routines/YieldInstructions.h"

namespace Toffola::Scripts::Level {

namespace {

// Enters Win once the running cascade has settled.
Platform::Routine WinAfterCascade(Platform::Ref<LevelManager> controller) {
    // Named, not a temporary of the co_await: GCC 12 destroys such closures twice.
    Platform::WaitWhile settling(
        [controller] { return controller && controller->findMatchesStarted; });
    co_await settling;
    // The wait also ends when the controller is gone, and the state may have changed meanwhile, so
    // both are tested again.
    if (controller && controller->gameStatus() == GameState::PreWinAnimations)
        controller->gameStatus(GameState::Win);
}

// The scanner's view of the controller; it holds the controller weakly.
Core::AIHooks HintHooks(LevelManager& controller) {
    Platform::Ref<LevelManager> self(&controller);
    Core::AIHooks h;
    h.controllerExists = [self] { return static_cast<bool>(self); };
    h.playing = [self] { return self && self->gameStatus() == GameState::Playing; };
    h.tutorial = [self] { return self && self->gameStatus() == GameState::Tutorial; };
    h.dragBlocked = [self] { return self && self->dragBlocked; };
    h.moveID = [self] { return self ? self->moveID : 0; };
    h.currentLevel = [self] { return self ? self->currentLevel : 1; };
    h.activeField = [self] { return self ? self->field() : nullptr; };
    h.noMatches = [self] {
        if (self) self->NoMatches();
    };
    return h;
}

}  // namespace

void LevelServices::StartHintScanner() {
    Core::AI* ai = Core::AI::THIS;
    LevelManager* controller = LevelManager::THIS;
    // With either one absent, no hook is set and no scan starts.
    if (!ai || !controller) return;
    ai->hooks = HintHooks(*controller);
    // The bonus prediction hands its swap to the scanner (the tutorial hand reads it there).
    Platform::Ref<Core::AI> scanner(ai);
    controller->CombineManager().hooks.setHint = [scanner](Items::Item* tip,
                                                           Platform::Vector2 direction) {
        if (!scanner) return;
        scanner->tipItem = tip;
        scanner->vDirection = direction;
    };
    // Started last, so the scan's first look already finds its hooks set.
    ai->StartCoroutine(ai->CheckPossibleCombines());
}

void LevelServices::AllowShowTip(bool allow) {
    if (Core::AI* ai = Core::AI::THIS) ai->allowShowTip = allow;
}

void LevelServices::SetPreBoosts(LevelManager& controller) {
    PreBoosts::Apply(controller);
}

void LevelServices::OpenPrePlay(LevelManager& controller) {
    if (controller.levelData && controller.levelData->limitType == LIMIT::TIME)
        controller.PlaySound("timeOut");
    controller.gameStatus(GameState::Tutorial);
}

void LevelServices::WaitForTutorial(LevelManager& controller) {
    // Setting a state runs its entry action even when nothing changes, so this test keeps a call
    // made during Playing from entering it twice.
    if (controller.gameStatus() == GameState::Tutorial) controller.gameStatus(GameState::Playing);
}

void LevelServices::PreWinAnimations(LevelManager& controller) {
    // Returns at once; Win follows later from the routine, which runs on the controller.
    controller.StartCoroutine(WinAfterCascade(&controller));
}

}  // namespace Toffola::Scripts::Level

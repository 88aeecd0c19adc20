/*
 * Runs a level's tutorial: it waits for a suitable move, puts the game in the Tutorial state, and
 * raises the move's items and the tutorial object until play starts. Events lead to Check, which
 * starts the CheckTutorial coroutine; that loops over moves until something is shown. Bonus kinds
 * are shown at once, while NONE goes through the AI's search in ShowScannerMove. `items` and
 * `showed` link these steps with DisableTutorial, which undoes the display.
 */
#include "level_play/TutorialManager.h"

#include "board/Item.h"
#include "level_play/LevelManager.h"
#include "level_play/WaitForNextMove.h"
#include "level_play/WaitForSubLevelChange.h"
#include "matching/AI.h"
#include "matching/BonusItemPrediction.h"
#include "platform/core/GameObject.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/routines/YieldInstructions.h"
#include "platform/ui/Text.h"

namespace Toffola::Scripts::Level {

using Items::Item;
using Items::ItemsTypes;

std::optional<ItemsTypes> TutorialManager::TutorialKind(int selectedTutorial) {
    // NONE and nullopt differ: NONE is a tutorial for a move found by the AI, while nullopt means
    // the level has no tutorial and play begins directly.
    switch (selectedTutorial) {
        case 1:
            return ItemsTypes::NONE;
        case 2:
            return ItemsTypes::HORIZONTAL_STRIPED;  // either striped kind fits
        case 3:
            return ItemsTypes::PACKAGE;
        case 5:
            return ItemsTypes::TimeBomb;
        default:
            return std::nullopt;
    }
}

void TutorialManager::OnEnable() {
    if (tutorial) tutorial->SetActive(false);
    onWaitForTutorial_ = LevelManager::OnWaitForTutorial.Subscribe([this] { Check(); });
    onSublevelChanged_ = LevelManager::OnSublevelChanged.Subscribe([this] { Check(); });
    onStartPlay_ = LevelManager::OnStartPlay.Subscribe([this] { DisableTutorial(); });
}

void TutorialManager::OnDisable() {
    Unsubscribe();
}

// Can run twice, from DisableTutorial and later from OnDisable; resetting the ids keeps the second
// run from reusing old ones.
void TutorialManager::Unsubscribe() {
    LevelManager::OnWaitForTutorial.Unsubscribe(onWaitForTutorial_);
    LevelManager::OnSublevelChanged.Unsubscribe(onSublevelChanged_);
    LevelManager::OnStartPlay.Unsubscribe(onStartPlay_);
    onWaitForTutorial_ = onSublevelChanged_ = onStartPlay_ = -1;
}

void TutorialManager::Check() {
    // Two events lead here, and the flag set by the coroutine keeps the second from starting
    // another loop beside the first.
    if (!checkStarted && !showed) StartCoroutine(CheckTutorial());
}

Platform::Routine TutorialManager::CheckTutorial() {
    checkStarted = true;
    std::optional<ItemsTypes> kind;
    if (const LevelManager* c = LevelManager::THIS; c && c->levelData)
        kind = TutorialKind(c->levelData->selectedTutorial);
    if (!kind) {
        // With nothing to teach, the game is moved on to Playing here.
        if (LevelManager* c = LevelManager::THIS) c->gameStatus(GameState::Playing);
        co_return;
    }
    while (true) {
        // Prediction waits for the sub-level change to finish, so that it does not pick items
        // while the field is being switched.
        if (LevelManager::GetGameStatus() == GameState::ChangeSubLevel) {
            WaitForSubLevelChange changed;
            co_await changed;
        }
        // The time bomb differs only in its caption. Once that is set, the kind becomes NONE, so
        // this and later rounds follow the AI's move.
        if (*kind == ItemsTypes::TimeBomb) {
            SetCaption(kTimeBombCaption);
            kind = ItemsTypes::NONE;
        }
        // Fetched again in each round because the manager may have gone during a wait.
        LevelManager* c = LevelManager::THIS;
        if (!c) co_return;
        items.clear();
        for (Item* item :
             System::Combiner::BonusItemPrediction(c->CombineManager()).IsItemPredicted(*kind))
            items.emplace_back(item);
        // Only play is taken back to Tutorial: the turn that raised OnTurnEnd may have ended the
        // level (its end sequence or the continue offer runs), or changed the field.
        const GameState state = c->gameStatus();
        if (!items.empty() && (state == GameState::Playing || state == GameState::Tutorial)) {
            // The state changes before CheckNewTarget because ShowScannerMove shows its move only
            // while the game is in Tutorial.
            if (state != GameState::Tutorial) c->gameStatus(GameState::Tutorial);
            CheckNewTarget(*kind);
        }
        WaitForNextMove moved;
        co_await moved;
        // If the tutorial appeared while waiting, the loop ends; otherwise the prediction is
        // repeated on the board after the move.
        if (showed) co_return;
    }
}

void TutorialManager::CheckNewTarget(ItemsTypes kind) {
    if (kind == ItemsTypes::NONE) {
        if (showed) return;
        if (Core::AI* ai = Core::AI::THIS) {
            // The search takes time, so its result is not read here; ShowScannerMove waits for it
            // and then shows the items.
            ai->StartCoroutine(ai->CheckPossibleCombines());
            StartCoroutine(ShowScannerMove());
        }
        return;
    }
    const LevelManager* c = LevelManager::THIS;
    // A level number at or past the size of `tutorials` shows nothing, and the caption is left
    // alone.
    if (!c || c->currentLevel >= static_cast<int>(tutorials.size()) || showed) return;
    SetCaption(kBonusCaption);
    ShowItems();
}

Platform::Routine TutorialManager::ShowScannerMove() {
    // The move of a search made from now on: in Tutorial that is the level's authored move.
    const Core::AI* ai = Core::AI::THIS;
    const auto before = ai ? ai->currentPreCombine : nullptr;
    // The Ref notices if the AI is destroyed during the wait, which a raw pointer would not. The
    // predicate copies its captures, and ends the wait when the AI is gone or a result other than
    // `before` appears.
    Platform::Ref<const Core::AI> scanner(ai);
    Platform::WaitUntil searched([scanner, before] {
        return !scanner || (scanner->currentPreCombine && scanner->currentPreCombine != before);
    });
    co_await searched;
    if (!scanner) co_return;
    // With the AI still alive, the wait ended on a non-null result, so it can be dereferenced.
    items = *scanner->currentPreCombine;
    // A touch during the search has started play: showing now would lock the board in play.
    if (!items.empty() && LevelManager::GetGameStatus() == GameState::Tutorial) ShowItems();
}

void TutorialManager::ShowItems() {
    if (showed) return;
    if (tutorial) tutorial->SetActive(true);
    // DisableTutorial returns these same items to "Default" at order 4, so the list must stay as
    // it was when shown.
    SetSorting("UI", 8);
    showed = true;
}

void TutorialManager::DisableTutorial() {
    // If nothing was shown, the subscriptions stay, so a later move can still bring the tutorial
    // up. The state goes to Playing in either case.
    if (showed) {
        SetSorting("Default", 4);
        if (tutorial) tutorial->SetActive(false);
        Unsubscribe();
    }
    if (LevelManager* c = LevelManager::THIS) c->gameStatus(GameState::Playing);
}

void TutorialManager::SetCaption(const char* caption) {
    Platform::GameObject* go = text.Get();
    if (auto* label = go ? go->GetComponentInChildren<Platform::Text>(true) : nullptr)
        label->text = caption;
}

void TutorialManager::SetSorting(const char* layer, int order) {
    for (const auto& ref : items) {
        // Items destroyed since they were collected are skipped.
        if (!ref) continue;
        for (Platform::SpriteRenderer* r :
             ref->gameObject()->GetComponentsInChildren<Platform::SpriteRenderer>(true)) {
            r->SetSortingLayerName(layer);
            r->sortingOrder = order;
        }
    }
}

}  // namespace Toffola::Scripts::Level

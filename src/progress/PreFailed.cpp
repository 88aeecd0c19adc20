/*
 * Runs the offer to go on after a failed level. Enabling it plays the banner's first half, after
 * which it halts with `stopped_` set; PlayBanner then runs the second half. Continue and Close
 * prepare the board, then start AfterBanner, which waits until `playing_` is false before it
 * changes the game state and hides the popup. After giving up, ExplodeFrom steps through the
 * expired bombs by callback.
 */
#include "progress/PreFailed.h"

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "level_play/LevelManager.h"
#include "matching/ItemTimeBomb.h"
#include "platform/core/Random.h"
#include "platform/routines/YieldInstructions.h"

namespace Toffola::Scripts::GUI {

using Level::GameState;
using Level::LevelManager;

namespace {
void SetState(GameState state) {
    if (auto* controller = LevelManager::THIS) controller->gameStatus(state);
}
void Show(const Platform::Ref<Platform::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void PreFailed::OnEnable() {
    Show(videoButton, false);
    // The button may have been left disabled by an earlier showing, so it is enabled again here.
    if (auto* buy = buyButton.Get()) buy->interactable = true;
    PlayBanner();
}

// Forgets a halted banner, so the next opening plays from the start and not from the second half.
void PreFailed::OnDisable() {
    playing_ = false;
    stopped_ = false;
}

void PreFailed::SetFailed() {
    if (objects.size() > 0) Show(objects[0], true);
    if (objects.size() > 1) Show(objects[1], false);
    const auto* controller = LevelManager::THIS;
    const bool timed = controller && controller->levelData &&
                       controller->levelData->limitType == Level::LIMIT::TIME;
    if (auto* icon = limitIcon.Get(); icon && timed && spriteTime) icon->sprite = spriteTime;
}

void PreFailed::SetBombFailed() {
    if (objects.size() > 0) Show(objects[0], false);
    if (objects.size() > 1) Show(objects[1], true);
}

void PreFailed::PlayBanner() {
    if (banner_.running()) StopCoroutine(banner_);
    // A banner stopped halfway plays on to its end; a fresh one from the start.
    banner_ = StartCoroutine(BannerRoutine(!stopped_));
}

Platform::Routine PreFailed::BannerRoutine(bool fromStart) {
    playing_ = true;
    stopped_ = false;
    if (fromStart) {
        co_await Platform::WaitForSeconds(bannerIn);
        // If the game is already back in Playing there is no choice to wait for, and the banner
        // runs straight through.
        if (LevelManager::GetGameStatus() != GameState::Playing) {
            WaitForGiveUp();
            co_return;
        }
    }
    co_await Platform::WaitForSeconds(bannerOut);
    playing_ = false;
}

void PreFailed::WaitForGiveUp() {
    // The banner stands still until the player chooses.
    playing_ = false;
    stopped_ = true;
    Show(videoButton, true);
}

void PreFailed::Continue() {
    auto* controller = LevelManager::THIS;
    // The extra moves or seconds are given only while the limit banner is showing; after a bomb
    // failure the limit stays as it was.
    if (controller && controller->levelData && objects.size() > 0 && objects[0] &&
        objects[0]->activeSelf())
        controller->levelData->limit += controller->levelData->limitType == Level::LIMIT::TIME
                                            ? controller->ExtraFailedSecs
                                            : controller->ExtraFailedMoves;
    if (Level::FieldBoard* field = controller ? controller->field() : nullptr)
        for (Items::Item* item : field->GetItems())
            if (auto* bomb = item->GetComponent<Items::itemTimeBomb>()) {
                // Applies to all bombs on the field, not just expired ones: a timer at 0 becomes
                // 5, one at 3 becomes 8. InitItem follows the change so that it runs with the new
                // timer.
                bomb->timer += 5;
                bomb->InitItem();
            }
    StartCoroutine(AfterBanner(false));
}

void PreFailed::Close() {
    // Drops the bombs of an earlier Close, which would otherwise be walked again.
    bombs_.clear();
    if (auto* controller = LevelManager::THIS)
        if (Level::FieldBoard* field = controller->field())
            for (Items::Item* item : field->GetItems())
                if (auto* bomb = item->GetComponent<Items::itemTimeBomb>();
                    bomb && bomb->timer <= 0)
                    bombs_.emplace_back(bomb->gameObject());
    // One expired bomb is drawn at random to end the game; with none, AfterBanner goes directly to
    // GameOver.
    chosenBomb_ = bombs_.empty() ? nullptr
                                 : bombs_[static_cast<std::size_t>(Platform::Random::Range(
                                       0, static_cast<int>(bombs_.size())))];
    StartCoroutine(AfterBanner(true));
}

Platform::Routine PreFailed::AfterBanner(bool gameOver) {
    co_await Platform::WaitWhile([this] { return playing_; });
    if (!gameOver) {
        SetState(GameState::Playing);
        gameObject()->SetActive(false);
        co_return;
    }
    if (bombs_.empty()) {
        SetState(GameState::GameOver);
        gameObject()->SetActive(false);
        co_return;
    }
    ExplodeFrom(0);
}

// Each explosion's callback starts the next one. With three bombs and the second chosen, the first
// and second blow and then GameOver is set; the third is not exploded here.
void PreFailed::ExplodeFrom(std::size_t index) {
    // One after another; the level is over when the chosen bomb has blown.
    while (index < bombs_.size() && !bombs_[index])
        ++index;
    // Reached when no live bomb is left, for instance because the chosen one was destroyed
    // meanwhile; the game must still end.
    if (index >= bombs_.size()) {
        SetState(GameState::GameOver);
        gameObject()->SetActive(false);
        return;
    }
    auto* bomb = bombs_[index]->GetComponent<Items::itemTimeBomb>();
    const bool chosen = bombs_[index] == chosenBomb_;
    // The popup may be gone by the time the animation ends, so the callback goes through a Ref.
    Platform::Ref<PreFailed> self(this);
    bomb->ExlodeAnimation(false, [self, index, chosen] {
        PreFailed* offer = self.Get();
        if (!offer) return;
        if (chosen) {
            SetState(GameState::GameOver);
            offer->gameObject()->SetActive(false);
        } else {
            offer->ExplodeFrom(index + 1);
        }
    });
}

}  // namespace Toffola::Scripts::GUI

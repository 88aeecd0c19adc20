#pragma once

#include <string>
#include <vector>

#include "board/FieldBoard.h"
#include "board/ItemLevel.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Toffola::Tests {

// The level controller as far as the items need one: a game state, the drag and fall holds
// (a StopFall list of blocker objects), moves, a score, the played sounds, and the pointer loop
// that starts and ends a drag as the level screen does.
class ItemTestLevel : public Platform::Behaviour, public Scripts::Items::ItemLevel {
  public:
    enum class State { PrepareGame, RegenLevel, Tutorial, Playing, Other };

    State state = State::Playing;
    bool dragBlocked = false;
    bool findMatchesStarted = false;
    bool freeMove = false;
    int moveID = 0;
    int score = 0;
    int combo = 0;
    int findMatchesCalls = 0;
    int currentLevel = 1;
    bool collectIngredients = false;
    bool waitForPopup = false;
    float fallSpeed = 4.0f;  // the fall curve's constant speed factor
    float waitAfterFall = 0.05f;
    std::vector<std::string> sounds;
    std::vector<Platform::Ref<Platform::GameObject>> stopFall;  // live blockers hold falling
    std::vector<int> popupScores;
    Platform::Ref<Scripts::Items::Item> lastDraggedItem;
    Platform::Ref<Scripts::Items::Item> lastSwitchedItem;
    Scripts::Items::ItemMatchFinder* matchFinder = nullptr;
    Platform::Ref<Scripts::Level::FieldBoard> field;
    int turnsEnded = 0;

    void Awake() override { THIS = this; }
    void OnDestroy() override {
        if (THIS == this) THIS = nullptr;
    }
    // Joins new blockers, drops finished ones, runs the drag (press on an item starts it,
    // release ends it) and ends the turn as the cascade loop does: once the field has been quiet
    // for longer than a swap takes, the drag block is lifted.
    void Update() override;

    bool IsPlaying() const override { return state == State::Playing; }
    bool IsTutorial() const override { return state == State::Tutorial; }
    bool IsRegenLevel() const override { return state == State::RegenLevel; }
    bool IsPrepareGame() const override { return state == State::PrepareGame; }
    bool StopFall() const override;
    void AddFallBlocker(Platform::GameObject& holder) override;
    bool FindMatchesStarted() const override { return findMatchesStarted; }
    bool DragBlocked() const override { return dragBlocked; }
    void SetDragBlocked(bool blocked) override {
        if (blocked && !dragBlocked) quietFrames_ = 0;  // a swap begins
        dragBlocked = blocked;
    }
    bool FreeMoveArmed() const override { return freeMove; }
    void DisarmFreeMove() override { freeMove = false; }
    void IncrementMoveID() override { ++moveID; }
    void SetLastSwitched(Scripts::Items::Item* dragged, Scripts::Items::Item* switched) override;
    void FindMatches() override { ++findMatchesCalls; }
    void AddCombo(int groups) override { combo += groups; }
    Platform::Routine DestroyItemsAndWait(
        std::vector<Platform::Ref<Scripts::Items::Item>> items) override;
    void AddScore(int s) override { score += s; }
    void ShowPopupScore(int s, Platform::Vector3, int) override { popupScores.push_back(s); }
    void PlaySound(const std::string& clip) override { sounds.push_back(clip); }
    Scripts::Items::ItemMatchFinder* MatchFinder() override { return matchFinder; }
    Platform::Behaviour* RoutineHost() override { return this; }
    float FallingCurve(float) const override { return fallSpeed; }
    float WaitAfterFall() const override { return waitAfterFall; }
    bool CollectIngredients() const override { return collectIngredients; }
    int CurrentLevel() const override { return currentLevel; }
    void SetWaitForPopup() override { waitForPopup = true; }

    bool Played(const std::string& clip) const;

  private:
    std::vector<Platform::Ref<Platform::GameObject>> pendingBlockers_;
    Platform::Ref<Scripts::Items::Item> dragged_;
    int quietFrames_ = 0;
};

}  // namespace Toffola::Tests

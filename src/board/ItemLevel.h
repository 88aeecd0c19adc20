#pragma once

#include <string>
#include <vector>

#include "board/ItemMatch.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/routines/Routine.h"

namespace Toffola::Platform {
class Behaviour;
class GameObject;
}  // namespace Toffola::Platform

namespace Toffola::Scripts::Items {

class Item;
class ItemMatchFinder;

// What the items read from, and report to, the level controller: the game state, the drag and
// fall holds, moves, score, the cascade pass and the match finder. The level controller
// implements it and publishes itself in THIS; with none published the items behave as outside
// play (no state, nothing held, nothing counted).
class ItemLevel {
  public:
    static inline ItemLevel* THIS = nullptr;

    virtual ~ItemLevel() = default;

    // Game states the items look at.
    virtual bool IsPlaying() const = 0;
    virtual bool IsTutorial() const = 0;
    virtual bool IsRegenLevel() const = 0;
    virtual bool IsPrepareGame() const = 0;

    // Falling is held back (live fall blockers exist).
    virtual bool StopFall() const = 0;
    // Holds falling until `holder` is deactivated; the hold takes effect from the next frame.
    virtual void AddFallBlocker(Platform::GameObject& holder) = 0;
    // A cascade pass is running.
    virtual bool FindMatchesStarted() const = 0;
    virtual bool DragBlocked() const = 0;
    virtual void SetDragBlocked(bool blocked) = 0;

    // The armed boost is FreeMove; disarming spends it.
    virtual bool FreeMoveArmed() const = 0;
    virtual void DisarmFreeMove() = 0;
    // One more move made (moveID + 1); the item code has already lowered the limit.
    virtual void IncrementMoveID() = 0;
    virtual void SetLastSwitched(Item* lastDraggedItem, Item* lastSwitchedItem) = 0;

    // Asks for a cascade pass.
    virtual void FindMatches() = 0;
    virtual void AddCombo(int groups) = 0;
    // Destroys the items one after another and resumes when they are gone (the destruction
    // pipeline's wait).
    virtual Platform::Routine DestroyItemsAndWait(std::vector<Platform::Ref<Item>> items) = 0;

    // The level score gains `score` (stars are updated).
    virtual void AddScore(int score) = 0;
    virtual void ShowPopupScore(int score, Platform::Vector3 position, int color) = 0;
    // Plays a clip of the scene's sound player; for a list ("drop", "destroy") one of its clips.
    virtual void PlaySound(const std::string& clip) = 0;

    // The match finder, or null for the plain line scan.
    virtual ItemMatchFinder* MatchFinder() = 0;
    // The controller's object, which runs the swap routine (it outlives both items' placements).
    virtual Platform::Behaviour* RoutineHost() = 0;

    // Speed factor of a fall `seconds` after it began (fallingCurve).
    virtual float FallingCurve(float seconds) const = 0;
    // Seconds an item waits after arriving before it looks for matches.
    virtual float WaitAfterFall() const = 0;
    virtual bool CollectIngredients() const = 0;
    // The level being played (picture sets per level).
    virtual int CurrentLevel() const = 0;
    // A new field has removed its first matches and settled: the level may be shown
    // (WaitForPopup).
    virtual void SetWaitForPopup() = 0;
};

}  // namespace Toffola::Scripts::Items

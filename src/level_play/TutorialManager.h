#pragma once

#include <optional>
#include <vector>

#include "board/ItemsTypes.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineHandle.h"

namespace Toffola::Platform {
class GameObject;
}
namespace Toffola::Scripts::Items {
class Item;
}

namespace Toffola::Scripts::Level {

// The tutorial presenter of the "game" scene: on an early level it finds one move of the kind
// the level teaches, dims the board, lifts the move's items above the dimming and lets the
// hand show the swap; only the hand's item can be touched until the player moves. It drives
// the controller between Tutorial and Playing and listens to the controller's events while
// enabled.
class TutorialManager : public Platform::Behaviour {
  public:
    static constexpr const char* kBonusCaption = "Combine candies this way to get bonus item!";
    static constexpr const char* kTimeBombCaption =
        "Time bomb should be destroyed before the counter reaches 0";

    // The items of the move being shown. One list per presenter: a scene load makes a new one.
    std::vector<Platform::Ref<Items::Item>> items;
    // The overlay (dimming, caption, hand); hidden when the presenter is enabled.
    Platform::Ref<Platform::GameObject> tutorial;
    // The caption's object (its Text).
    Platform::Ref<Platform::GameObject> text;
    Platform::Ref<Platform::GameObject> canvas;
    bool showed = false;
    // Only the count matters: a bonus tutorial is shown while currentLevel is below it.
    std::vector<Platform::Ref<Platform::GameObject>> tutorials;
    bool checkStarted = false;

    // The move a level's selectedTutorial teaches: NONE for a simple match, a bonus kind, or
    // TimeBomb (taught as a simple match); none when the level has no tutorial.
    static std::optional<Items::ItemsTypes> TutorialKind(int selectedTutorial);

    void OnEnable() override;
    void OnDisable() override;

    // Starts the tutorial routine once per level run.
    void Check();
    // The player's first accepted touch: ends a shown tutorial; play goes on in Playing.
    void DisableTutorial();

  private:
    Platform::Routine CheckTutorial();
    // Presents the move found for `kind` (CheckNewTarget).
    void CheckNewTarget(Items::ItemsTypes kind);
    // Waits for a fresh search of the move-hint scanner and shows its move.
    Platform::Routine ShowScannerMove();
    void ShowItems();
    void SetCaption(const char* caption);
    void SetSorting(const char* layer, int order);
    void Unsubscribe();

    int onWaitForTutorial_ = -1;
    int onSublevelChanged_ = -1;
    int onStartPlay_ = -1;
};

}  // namespace Toffola::Scripts::Level

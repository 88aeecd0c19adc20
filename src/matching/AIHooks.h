#pragma once

#include <functional>

namespace Toffola::Scripts::Level {
class FieldBoard;
}

namespace Toffola::Scripts::Core {

// What the move-hint scanner reads from, and reports to, the level controller. Every hook may
// be left empty: the scanner then sees no controller and its search waits.
struct AIHooks {
    // The controller exists (its search may proceed once the state allows).
    std::function<bool()> controllerExists;
    // The game state is Playing, or Tutorial.
    std::function<bool()> playing;
    std::function<bool()> tutorial;
    std::function<bool()> dragBlocked;
    std::function<int()> moveID;
    std::function<int()> currentLevel;
    // The active field (none before the fields exist).
    std::function<Level::FieldBoard*()> activeField;
    // No move exists: the controller reshuffles.
    std::function<void()> noMatches;

    bool ControllerExists() const { return controllerExists && controllerExists(); }
    bool Playing() const { return playing && playing(); }
    bool Tutorial() const { return tutorial && tutorial(); }
    bool DragBlocked() const { return dragBlocked && dragBlocked(); }
    int MoveID() const { return moveID ? moveID() : 0; }
    int CurrentLevel() const { return currentLevel ? currentLevel() : 1; }
    Level::FieldBoard* ActiveField() const { return activeField ? activeField() : nullptr; }
};

}  // namespace Toffola::Scripts::Core

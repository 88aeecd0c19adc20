#pragma once

#include <functional>

#include "platform/core/Vector2.h"

namespace Toffola::Platform {
class GameObject;
}
namespace Toffola::Scripts::Items {
class Item;
}
namespace Toffola::Scripts::Level {
class FieldBoard;
}

namespace Toffola::Scripts::System::Combiner {

// What the match finder reads from, and reports to, the level controller that owns it. Every
// hook may be left empty: the finder then runs as on a board with no controller (not
// reshuffling, no last swap, no hint marker, no active field).
struct CombineHooks {
    // The controller's onlyFalling flag: while set, regions grow only through entering items.
    std::function<bool()> onlyFalling;
    // The controller's lastDraggedItem and lastSwitchedItem.
    std::function<Items::Item*()> lastDraggedItem;
    std::function<Items::Item*()> lastSwitchedItem;
    // The controller's active field.
    std::function<Level::FieldBoard*()> activeField;
    // The move-hint marker's tipItem and vDirection, written by the bonus prediction.
    std::function<void(Items::Item* tipItem, Platform::Vector2 vDirection)> setHint;

    // What the bonus effects need of the controller beyond the items' own view of it:
    // the game state is PreWinAnimations (the level-end sequence);
    std::function<bool()> preWinAnimations;
    // a time bomb has run out: the game state becomes BombFailed;
    std::function<void()> bombFailed;
    // the line flash (StripedShow); none: no flash;
    std::function<void(Platform::GameObject* obj, bool horizontal)> stripedShow;
    // the debug settings' DestroyLog flag.
    std::function<bool()> destroyLog;

    bool OnlyFalling() const { return onlyFalling && onlyFalling(); }
};

}  // namespace Toffola::Scripts::System::Combiner

#pragma once

#include <functional>

#include "platform/Vector2.h"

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

    bool OnlyFalling() const { return onlyFalling && onlyFalling(); }
};

}  // namespace Toffola::Scripts::System::Combiner

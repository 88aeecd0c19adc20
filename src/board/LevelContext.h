#pragma once

#include <functional>
#include <memory>

#include "board/ItemsTypes.h"
#include "board/LevelData.h"
#include "platform/core/Event.h"

namespace Toffola::Scripts::Items {
class Item;
}
namespace Toffola::Scripts::Blocks {
class Square;
}

namespace Toffola::Scripts::Level {

// What the fields of one level read from, and report to, the level controller; shared by every
// field of the level. The controller fills it when it creates the fields; a field made without
// one gets a default context (no game state, pass 1, move 0, items made by `genItem` if set).
struct LevelContext {
    // The play copy of the level: layers are counted for its target.
    std::shared_ptr<LevelData> levelData;
    // The cascade loop's current pass number (destLoopIterations).
    std::function<int()> cascadePass;
    // The controller's move number (moveID).
    std::function<int()> moveID;
    // The game state is RegenLevel: cleared enter squares do not refill.
    std::function<bool()> regenLevel;
    // Falling is held back (StopFall).
    std::function<bool()> stopFall;
    // The rows of the active field (IsBottom), 0 when unknown.
    std::function<int()> activeFieldRows;
    // Raised at the end of every turn (OnTurnEnd); spreading blocks grow then.
    Platform::Event<>* onTurnEnd = nullptr;
    // A spreading block was broken during this turn.
    bool thrivingBlockDestroyed = false;
    // Makes an item on a square (GenItem: falling, kind, colour or -1 for a random one); the item
    // code provides it. None leaves the square empty.
    std::function<Items::Item*(Blocks::Square& square, bool falling, Items::ItemsTypes type,
                               int color)>
        genItem;

    int CascadePass() const { return cascadePass ? cascadePass() : 1; }
    int MoveID() const { return moveID ? moveID() : 0; }
    bool RegenLevel() const { return regenLevel && regenLevel(); }
    bool StopFall() const { return stopFall && stopFall(); }
};

}  // namespace Toffola::Scripts::Level

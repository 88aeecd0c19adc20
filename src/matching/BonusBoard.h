#pragma once

#include <span>
#include <string>
#include <vector>

#include "board/ItemsTypes.h"
#include "platform/core/Ref.h"

namespace Toffola::Platform {
class Behaviour;
class GameObject;
}  // namespace Toffola::Platform
namespace Toffola::Scripts::Items {
class Item;
class ItemLevel;
}  // namespace Toffola::Scripts::Items
namespace Toffola::Scripts::Blocks {
class Square;
}
namespace Toffola::Scripts::Level {
class FieldBoard;
}
namespace Toffola::Scripts::System::Combiner {
struct CombineHooks;
}

namespace Toffola::Scripts::Items {

// What the bonus effects ask of the board and of the level controller, in one place: the lines
// and blocks of a field, the level target, the sounds, the line flash and the controller's
// state. The controller is reached as the items reach it (ItemLevel::THIS) and through the hooks
// of its match finder; without a controller every query answers as outside play.
class BonusBoard {
  public:
    static ItemLevel* Host();
    // The hooks of the controller's match finder, or null.
    static System::Combiner::CombineHooks* Hooks();
    // The object that runs the routines that outlive one item (the controller's).
    static Platform::Behaviour* RoutineHost();

    static void FindMatches();
    static bool IsPlaying();
    static bool IsPreWinAnimations();
    static Item* LastSwitchedItem();
    static bool DestroyLog();

    // The field an effect of `item` works on: the controller's active field, else the item's.
    static Level::FieldBoard* FieldOf(const Item& item);

    // The squares of one row (column) of the field, holes left out; the items on them.
    static std::vector<Blocks::Square*> RowSquares(const Level::FieldBoard& field, int row);
    static std::vector<Blocks::Square*> ColumnSquares(const Level::FieldBoard& field, int col);
    static std::vector<Item*> ItemsOn(const std::vector<Blocks::Square*>& squares);
    // Handles for a list an effect keeps across waits.
    static std::vector<Platform::Ref<Item>> Refs(const std::vector<Item*>& items);
    // The 3 x 3 block around `square`, row by row from the top left, squares outside the field
    // replaced by the nearest border square.
    static std::vector<Blocks::Square*> SquaresAround(const Blocks::Square& square);

    // Counts the squares for the level target (Target.CheckSquares).
    static void CheckSquares(const Level::FieldBoard* field,
                             std::span<Blocks::Square* const> squares);

    static void PlayLimitSound(const std::string& clip);
    static void PlayOneShot(const std::string& clip);
    // The line flash over `obj`, horizontal or vertical.
    static void StripedShow(Platform::GameObject* obj, bool horizontal);

    static bool IsStriped(const Item* item);
    static ItemsTypes TypeOf(const Item* item) {
        return item ? ItemTypeOf(*item) : ItemsTypes::NONE;
    }
    // The square holds a jelly layer.
    static bool IsJelly(const Blocks::Square* square);
    // The top layer of the item's square is a wire.
    static bool OnWire(const Item& item);
    // The wire rule of the line and bomb effects: one layer goes; when the square is still
    // wired the item's destruction is called off and true is returned (the item stays).
    static bool WireHolds(Item& item);

  private:
    static ItemsTypes ItemTypeOf(const Item& item);
};

}  // namespace Toffola::Scripts::Items

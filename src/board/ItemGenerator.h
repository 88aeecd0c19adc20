#pragma once

#include "board/ItemsTypes.h"

namespace Toffola::Platform {
class GameObject;
}
namespace Toffola::Scripts::Blocks {
class Square;
}
namespace Toffola::Scripts::Level {
class FieldBoard;
}

namespace Toffola::Scripts::Items {

class Item;

// Makes items on squares from the object pool: what a square's GenItem does.
class ItemGenerator {
  public:
    // An item of `itemType` on `square`: coloured `color` (-1: drawn), resting on the square or,
    // with `falling`, entering from one square upstream. None, with the error logged, when the
    // pool has no such item; none for a hole that lets nothing in.
    static Item* GenItem(Blocks::Square& square, bool falling, ItemsTypes itemType, int color);
    // An ingredient to make instead of a plain item, or none.
    static Platform::GameObject* GetIngredientItem(Blocks::Square& square);
    // Makes `field` create its items here and remove its first matches with the level's match
    // finder (the plain line scan while there is none). Call before CreateField; a seam the
    // controller has already filled is kept.
    static void Install(Level::FieldBoard& field);
};

}  // namespace Toffola::Scripts::Items

#pragma once

#include <memory>

#include "board/ItemForEditor.h"
#include "board/ItemsTypes.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace Toffola::Scripts::Level {
class FieldBoard;
}
namespace Toffola::Scripts::Blocks {
class Square;
}

namespace Toffola::Scripts::Items {

// An item on the board: what the field and its squares read of it. The item behaviours
// (swapping, falling, destruction, the bonus kinds) build on this class.
class Item : public Platform::Behaviour {
  public:
    bool Combinable = true;
    int scoreForItem = 10;
    Platform::Ref<Blocks::Square> square;
    Platform::Ref<Blocks::Square> previousSquare;
    Platform::Ref<Level::FieldBoard> field;
    bool needFall = false;
    bool falling = false;
    ItemsTypes nextType = ItemsTypes::NONE;
    ItemsTypes currentType = ItemsTypes::NONE;
    bool destroying = false;
    bool tutorialItem = false;
    bool explodable = true;
    std::shared_ptr<ItemForEditor> itemForEditor;
    int color = 0;  // colour index, 0 ... colorLimit - 1

    bool IsCombinable() const { return Combinable; }
    bool IsExplodable() const { return explodable; }

    // Destroys the item: marks it, takes it off its square and removes its object. The item
    // behaviours give this its score, target counting, effects and pooling.
    virtual void DestroyItem(bool showScore = false, bool particles = true,
                             Item* explodedItem = nullptr, bool explEffect = false);

    // Takes the item off its square and removes it at once, without effects or score.
    virtual void DestroyBehaviour();
    // A new random colour among the level's colours.
    virtual void GenColor();
    // Turns the item into kind `type`.
    virtual void SetType(ItemsTypes type) { currentType = type; }

    // Moves the item onto `target` and lets it fall there; the falling behaviour animates it.
    virtual void ReplaceCurrentSquareToFalling(Blocks::Square* target);
};

}  // namespace Toffola::Scripts::Items

/*
 * Destroys a plain item, square first, and hands swap checks to a bonus partner.
 */
#include "board/ItemSimple.h"

#include "board/Square.h"

namespace Toffola::Scripts::Items {

void ItemSimple::Destroy(Item* item1, Item*) {
    Item* target = item1 ? item1 : this;
    if (Blocks::Square* sq = target->square.Get()) sq->DestroyBlock();
    target->DestroyBehaviour();
}

void ItemSimple::Check(Item* item1, Item* item2) {
    // The arguments change places so that the bonus item comes first.
    if (item2 && item2 != this && item2->currentType != ItemsTypes::NONE)
        item2->Check(item2, item1);
}

}  // namespace Toffola::Scripts::Items

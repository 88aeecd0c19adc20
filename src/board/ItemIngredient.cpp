/*
 * When an ingredient's fall ends, asks the level's target object to check its items; without
 * field, level data or target object, nothing happens.
 */
#include "board/ItemIngredient.h"

#include "board/FieldBoard.h"
#include "board/LevelData.h"
#include "board/Target.h"

namespace Toffola::Scripts::Items {

void ItemIngredient::OnStopFall() {
    const Level::FieldBoard* f = field.Get();
    const auto* level = f ? f->context->levelData.get() : nullptr;
    if (level && level->targetObject) level->targetObject->CheckTargetItemsAfterDestroy();
}

}  // namespace Toffola::Scripts::Items

/*
 * Copies the active field's items once, so items created later are not watched; without a
 * controller or field the list stays empty.
 */
#include "level_play/ItemWatch.h"

#include "level_play/LevelManager.h"

namespace Toffola::Scripts::Level {

ItemWatch::ItemWatch() {
    auto* controller = LevelManager::THIS;
    FieldBoard* f = controller ? controller->field() : nullptr;
    if (!f) return;
    auto items = f->GetItems();
    items_.reserve(items.size());
    for (Items::Item* item : items)
        items_.emplace_back(item);
}

}  // namespace Toffola::Scripts::Level

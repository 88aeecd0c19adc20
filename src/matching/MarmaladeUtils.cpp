/*
 * Tests whether a fly may aim at an item, reading the claim that MarmaladeFly stores on it.
 */
#include "matching/MarmaladeUtils.h"

#include "board/Item.h"
#include "matching/ItemMarmalade.h"
#include "matching/MarmaladeFly.h"
#include "platform/core/GameObject.h"

namespace Toffola::Scripts::Items {

bool MarmaladeUtils::MarmaladeCondition(const Item* item, const MarmaladeFly& fly) {
    if (!item || !item->gameObject()->activeInHierarchy()) return false;
    const Platform::GameObject* claim = item->marmaladeTarget.Get();
    // The fly's own claim passes; rejecting it would drop an item this fly already holds.
    if (claim && claim != fly.gameObject()) return false;
    if (item == fly.thisItem.Get()) return false;
    return !item->destroying;
}

}  // namespace Toffola::Scripts::Items

/*
 * Counts destroyed items against the goals of their colours. FulfillTarget lowers amount and the
 * goal's preCount at once, but leaves the goal's count, which GetCount reports, alone; the goal is
 * passed to Land when the flight arrives.
 */
#include "level_play/CollectItems.h"

#include "board/Item.h"
#include "level_play/TargetGUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/draw/SpriteRenderer.h"

namespace Toffola::Scripts::TargetScripts {

void CollectItems::InitTarget() {
    // Meant to run once per target, since the counts are added to what amount already holds.
    for (const auto& sub : subTargetContainers)
        if (sub) amount += sub->count;
    // The menus show the starting total.
    destAmount = amount;
}

int CollectItems::GetCount(const std::string& spriteName) {
    for (const auto& sub : subTargetContainers)
        if (sub && sub->extraObject == spriteName) return sub->count;
    return amount;
}

void CollectItems::FulfillTarget(std::span<Items::Item* const> items) {
    for (const auto& sub : subTargetContainers) {
        if (!sub) continue;
        const int color = CollectColor(*sub);
        for (Items::Item* item : items) {
            // preCount caps the goal: with 2 left and three matching items, the third is skipped
            // and amount drops by 2.
            if (!item || sub->preCount <= 0 || item->color != color) continue;
            --amount;
            --sub->preCount;
            auto* renderer = item->GetSprite();
            // The flight's callback shares ownership, so the goal outlives the flight.
            std::shared_ptr<Level::SubTargetContainer> counted = sub;
            StartFlight(renderer ? renderer->sprite : nullptr, item->transform()->position(),
                        TargetGUI::GetTargetGUIPosition(color), [counted] { Land(*counted); });
        }
    }
}

}  // namespace Toffola::Scripts::TargetScripts

/*
 * Walks a fixed table that ties each of the controller's boost counters to the boost it spends and
 * the item type it produces.
 */
#include "level_play/PreBoosts.h"

#include <array>

#include "board/Item.h"
#include "level_play/LevelManager.h"
#include "platform/core/Random.h"

namespace Toffola::Scripts::Level {

using Items::ItemsTypes;

void PreBoosts::Apply(LevelManager& controller) {
    struct Counter {
        // A pointer to member, so the loop reads and resets the controller's own counter.
        int LevelManager::*count;
        BoostType spent;
        ItemsTypes becomes;  // NONE: a striped item of a random direction
    };
    static constexpr std::array<Counter, 4> kCounters{{
        {&LevelManager::BoostPackage, BoostType::Packages, ItemsTypes::PACKAGE},
        {&LevelManager::BoostColorfullBomb, BoostType::MulticolorCandy, ItemsTypes::MULTICOLOR},
        {&LevelManager::BoostStriped, BoostType::Stripes, ItemsTypes::NONE},
        {&LevelManager::BoostMarmalade, BoostType::Marmalade, ItemsTypes::MARMALADE},
    }};
    FieldBoard* field = controller.field();
    for (const auto& counter : kCounters) {
        int& count = controller.*counter.count;
        if (count <= 0) continue;
        // Called once per kind, whatever the count: with BoostStriped at 3, one Stripes boost is
        // spent and three random items are asked for.
        controller.services->SpendBoost(counter.spent);
        if (field) {
            for (Items::Item* item : field->GetRandomItems(count)) {
                ItemsTypes type = counter.becomes;
                // Drawn for each item, so one batch can mix both directions.
                if (type == ItemsTypes::NONE)
                    type = Platform::Random::Range(0, 2) == 0 ? ItemsTypes::VERTICAL_STRIPED
                                                              : ItemsTypes::HORIZONTAL_STRIPED;
                item->NextType(type);
                item->ChangeType();
            }
        }
        // Reset so that the next Apply, after a reshuffle, does not spend and place the same
        // boosts again.
        count = 0;
    }
}

}  // namespace Toffola::Scripts::Level

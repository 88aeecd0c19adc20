/*
 * Tries a swap by exchanging the colours of two neighbours, rescanning the whole field through the
 * manager and putting the colours back, so no item changes square during a trial. IsItemPredicted
 * runs PridictCombines over the horizontal pairs and turns to the vertical ones when that finds
 * nothing. The groups belong to the manager and last until its next scan, so the members are
 * copied out before returning.
 */
#include "matching/BonusItemPrediction.h"

#include <utility>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/Square.h"
#include "matching/CombineManager.h"
#include "matching/MatchRules.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace Toffola::Scripts::System::Combiner {

using Items::Item;
using Items::ItemsTypes;

namespace {

// The direction of a stripe is ignored: a VERTICAL_STRIPED group satisfies a request for
// HORIZONTAL_STRIPED. Other kinds must be equal.
bool Fits(ItemsTypes found, ItemsTypes wanted) {
    return found == wanted || (IsStriped(found) && IsStriped(wanted));
}

Platform::Vector2 Towards(const Item& from, const Item& to) {
    const auto a = from.transform()->position();
    const auto b = to.transform()->position();
    return Platform::Vector2{b.x - a.x, b.y - a.y}.normalized();
}

}  // namespace

std::vector<Item*> BonusItemPrediction::IsItemPredicted(ItemsTypes itemType) {
    Platform::Log::Info("prediction bonus..");
    Level::FieldBoard* field = manager_.hooks.activeField ? manager_.hooks.activeField() : nullptr;
    if (!field) return {};
    auto items = PridictCombines(*field, true, itemType);
    return items.empty() ? PridictCombines(*field, false, itemType) : items;
}

std::vector<Item*> BonusItemPrediction::PridictCombines(Level::FieldBoard& field, bool right,
                                                        ItemsTypes itemType) {
    for (const auto& ref : field.squaresArray) {
        const Blocks::Square* square = ref.Get();
        Item* a = square ? square->Item() : nullptr;
        if (!a) continue;
        // Right or bottom is enough, since a left or upper pair is met from its other square.
        const Blocks::Square* next =
            right ? square->GetNeighborRight() : square->GetNeighborBottom();
        Item* b = next ? next->Item() : nullptr;
        if (!b || a->destroying || b->destroying) continue;

        const int colorA = a->color;
        const int colorB = b->color;
        a->AssignColor(colorB);
        b->AssignColor(colorA);
        const auto& groups = manager_.Scan(field);
        // Restoring before the groups are read leaves the board unchanged on each way out, and
        // lets ColorOf below see the real colours.
        a->AssignColor(colorA);
        b->AssignColor(colorB);
        for (const Combine* g : groups) {
            if (!Fits(g->nextType, itemType)) continue;
            // With a red and b blue, a red group means a must move to b's square, so a is the tip
            // and points at b.
            Item* tip = g->color == MatchRules::ColorOf(*a) ? a : b;
            Item* other = tip == a ? b : a;
            if (manager_.hooks.setHint) manager_.hooks.setHint(tip, Towards(*tip, *other));
            std::vector<Item*> items(g->items.begin(), g->items.end());
            items.push_back(a);
            items.push_back(b);
            return items;
        }
    }
    return {};
}

}  // namespace Toffola::Scripts::System::Combiner

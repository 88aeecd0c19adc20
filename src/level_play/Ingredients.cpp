/*
 * Collects target items that reached the bottom row of the active field. Every match leaves the
 * board, but only while its sub-target has preCount left does it lower `amount`, raise the field's
 * own tally and start a flight that lands on the sub-target. `amount` is shared by all fields,
 * whereas `collected` is kept per field. A removal ends with a match search, which refills the
 * emptied squares.
 */
#include "level_play/Ingredients.h"

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/LevelData.h"
#include "board/Square.h"
#include "level_play/LevelManager.h"
#include "level_play/TargetFields.h"
#include "level_play/TargetGUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/draw/SpriteRenderer.h"

namespace Toffola::Scripts::TargetScripts {

namespace {

// Gives an empty name without a renderer or sprite, which is why IsCollected compares pictures
// only for a non-empty extraObject.
std::string SpriteName(Items::Item& item) {
    auto* renderer = item.GetSprite();
    return renderer && renderer->sprite ? renderer->sprite->name() : std::string{};
}

// The item is the thing `sub` collects: by its picture, or, for pictures painted later, by the
// template it came from.
bool IsCollected(Items::Item& item, const Level::SubTargetContainer& sub) {
    if (item.destroying) return false;
    if (!sub.extraObject.empty() && SpriteName(item) == sub.extraObject) return true;
    return item.currentType == Items::ItemsTypes::INGREDIENT &&
           Platform::Templates::NameOf(item.gameObject()->templateName) ==
               Platform::Templates::NameOf(sub.targetTemplate);
}

// The square is cleared only if it still holds this item, so another item already placed there
// stays. Both links are cut before the object goes back to the pool for reuse.
void RemoveFromBoard(Items::Item& item) {
    if (auto* sq = item.square.Get(); sq && sq->Item() == &item) sq->SetItem(nullptr);
    item.SetSquare(nullptr);
    Items::ItemBehaviourBase::ReturnToPool(item.gameObject());
}

}  // namespace

void Ingredients::InitTarget() {
    for (const auto& sub : subTargetContainers)
        if (sub) amount += sub->count;
    destAmount = amount;
    const auto* level = Level();
    // There is at least one slot, even without a level or fields.
    collected.assign(level ? std::max<std::size_t>(level->fields.size(), 1) : 1, 0);
}

int Ingredients::GetCount(const std::string& spriteName) {
    for (const auto& sub : subTargetContainers)
        if (sub && sub->extraObject == spriteName) return sub->count;
    return 0;
}

// A negative index counts as field 0, and an index past the end grows the list with zeros: index 2
// on one slot resizes it to 3. Don't keep the reference across another call, as growing may move
// the storage.
int& Ingredients::CollectedOnActiveField() {
    const auto index = static_cast<std::size_t>(std::max(TargetFields::ActiveFieldIndex(), 0));
    if (index >= collected.size()) collected.resize(index + 1, 0);
    return collected[index];
}

bool Ingredients::IsTargetReachedSublevel() {
    return CollectedOnActiveField() >= destAmount;
}

void Ingredients::CheckTargetItemsAfterDestroy() {
    Level::FieldBoard* field = TargetFields::ActiveField();
    if (!field) return;
    bool removed = false;
    for (const auto& sub : subTargetContainers) {
        if (!sub) continue;
        for (Blocks::Square* square : field->GetBottomRow()) {
            Items::Item* item = square->Item();
            if (!item || !IsCollected(*item, *sub)) continue;
            // preCount drops at once, not when the flight lands. With preCount 1 and two matches
            // in the row, the first is counted and the second is only removed.
            if (sub->preCount >= 1) {
                ++CollectedOnActiveField();
                --amount;
                --sub->preCount;
                auto* renderer = item->GetSprite();
                // The copied pointer keeps the sub-target alive until the flight lands.
                std::shared_ptr<Level::SubTargetContainer> counted = sub;
                StartFlight(renderer ? renderer->sprite : nullptr, item->transform()->position(),
                            TargetGUI::GetTargetGUIPosition(sub->extraObject),
                            [counted] { Land(*counted); });
            }
            RemoveFromBoard(*item);
            removed = true;
        }
    }
    // The emptied bottom squares fill up through the cascade.
    if (removed)
        if (auto* controller = Level::LevelManager::THIS) controller->FindMatches();
}

}  // namespace Toffola::Scripts::TargetScripts

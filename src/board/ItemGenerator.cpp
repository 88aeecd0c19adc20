/*
 * Creates items on squares from pooled objects and connects a field to that creation. GenItem
 * picks an object, gives it square, field and colour in that order, places it and starts its fall
 * path. For a plain request it first tries GetIngredientItem, which yields an object only when the
 * level still needs ingredients. Install fills the hooks through which a field reaches this code,
 * leaving those already set.
 */
#include "board/ItemGenerator.h"

#include <string>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/ItemLevel.h"
#include "board/ItemLineScan.h"
#include "board/ItemTemplates.h"
#include "board/ObjectPooler.h"
#include "board/Square.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"

namespace Toffola::Scripts::Items {

using Blocks::Square;
using Platform::Vector3;

namespace {

constexpr float kItemScale = 0.42f;
constexpr float kTowardsViewer = -0.2f;

Platform::GameObject* FromPool(const std::string& name) {
    auto* pool = System::ObjectPooler::Instance;
    return pool ? pool->GetPooledObject(name) : nullptr;
}

}  // namespace

Platform::GameObject* ItemGenerator::GetIngredientItem(Square& square) {
    Level::FieldBoard* f = square.GetField();
    const auto* level = f ? f->context->levelData.get() : nullptr;
    if (!level || !level->targetObject) return nullptr;
    const int remaining = level->targetObject->CountTargetSublevel();
    int onField = 0;
    // Ingredients already being destroyed don't count as present. With ten or more others on the
    // field, no further one is made.
    for (Item* it : f->GetItems())
        if (it->currentType == ItemsTypes::INGREDIENT && !it->destroying) ++onField;
    if (onField > 9) return nullptr;
    bool hasTemplate = false;
    if (level->target)
        for (const auto& path : level->target->templates)
            if (ItemTemplates::IsIngredient(path)) {
                hasTemplate = true;
                break;
            }
    // Ingredients on the field count against the number still wanted: with 3 remaining and 3 on
    // the field the difference is 0, so none is added.
    if (!hasTemplate || remaining - onField <= 0 || square.IsBottom()) return nullptr;
    // Integer division: a limit of 30 gives a bound of 10, while a limit below 3 gives 0, which
    // skips the draw and lets the ingredient through.
    const int bound = level->limit / 3;
    const int draw = bound > 0 ? Platform::Random::Range(0, bound) : 0;
    if (draw != 0) return nullptr;
    const std::string name = f->GetIngredientName();
    return name.empty() ? nullptr : FromPool(Platform::Templates::NameOf(name));
}

Item* ItemGenerator::GenItem(Square& square, bool falling, ItemsTypes itemType, int color) {
    if (square.IsNone() && !square.CanGoInto()) return nullptr;
    ItemLevel* host = ItemLevel::THIS;
    Platform::GameObject* go = nullptr;
    std::string kind = ItemTemplates::PoolName(static_cast<int>(itemType));
    if (itemType == ItemsTypes::NONE) {
        if (host && host->CollectIngredients() && !square.IsObstacle())
            go = GetIngredientItem(square);
        if (!go) go = FromPool(kind);
    } else {
        go = FromPool(kind);
        if (auto* a = go ? go->GetComponentInChildren<Platform::Animator>(true) : nullptr)
            a->SetTrigger("bonus_appear");
    }
    Item* item = go ? go->GetComponent<Item>() : nullptr;
    if (!item) {
        // An object without an Item component goes back to the pool, so the failed request doesn't
        // keep it.
        if (go && System::ObjectPooler::Instance) System::ObjectPooler::Instance->PutBack(go);
        Platform::Log::Error("there is no " + kind + " in pool ");
        return nullptr;
    }
    go->transform()->SetLocalScale({kItemScale, kItemScale, 1.0f});
    item->SetSquare(&square);
    // The colour draw reads the level through the field, so the field is set first.
    item->field = square.GetField();
    if (color == -1)
        item->GenColor();
    else
        item->SetColor(color);
    item->needFall = falling;
    const Vector3 at = square.transform()->position();
    if (!falling) go->transform()->SetPosition({at.x, at.y, kTowardsViewer});
    const bool inPlay = host && (host->IsPlaying() || host->IsTutorial());
    // In play, with falling items above, only the item knows its square; the square isn't told to
    // hold it yet.
    if (!(inPlay && square.IsHaveFallingItemsAbove())) square.SetItem(item);
    if (falling) {
        // The start is one square height against the square's direction: from y = 0 with reverse
        // direction (0, 1) and height 1.2, the item enters at y = 1.2.
        const Level::IntVector2 back = square.GetReverseDirection();
        const float h = item->field ? item->field->squareHeight : 1.2f;
        go->transform()->SetPosition({at.x + static_cast<float>(back.x) * h,
                                      at.y + static_cast<float>(back.y) * h, kTowardsViewer});
        item->JustCreatedItem(true);
    }
    item->StartFallingTo(item->GenerateWaypoints(&square));
    return item;
}

void ItemGenerator::Install(Level::FieldBoard& field) {
    auto& context = *field.context;
    // The field needs its context before this call. The hooks look up ItemLevel::THIS each time
    // they run, so a controller published later is still used; without one they answer false.
    if (!context.genItem)
        context.genItem = [](Square& square, bool falling, ItemsTypes type, int color) {
            return GenItem(square, falling, type, color);
        };
    if (!context.stopFall)
        context.stopFall = [] { return ItemLevel::THIS && ItemLevel::THIS->StopFall(); };
    if (!context.regenLevel)
        context.regenLevel = [] { return ItemLevel::THIS && ItemLevel::THIS->IsRegenLevel(); };
    if (!field.deleteMatches) field.deleteMatches = &ItemLineScan::DeleteMatches;
}

}  // namespace Toffola::Scripts::Items

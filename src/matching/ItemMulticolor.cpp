/*
 * Clears one colour from the board, or plays the stronger effect of a swap. Check picks the effect
 * by the partner's kind: a plain item leads to DestroyColor, a striped item, package or marmalade
 * to SetTypeByColor, and another multicolour to SweepBoard. The first two feed a list of items
 * through IterateItems, which sets the pace, while the sweep goes column by column through the
 * destroy pipeline. These paths end in SmoothDestroy, and jellySpread, set in Check, applies to
 * the items they visit.
 */
#include "matching/ItemMulticolor.h"

#include <algorithm>
#include <memory>

#include "board/FieldBoard.h"
#include "board/LevelData.h"
#include "board/Square.h"
#include "board/Target.h"
#include "matching/BonusBoard.h"
#include "matching/ItemMarmalade.h"
#include "matching/Lightning.h"
#include "matching/WaitWhileDestroyPipeline.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Templates.h"

namespace Toffola::Scripts::Items {

using Blocks::Square;
using Level::SquareTypes;

namespace {

int ColorLimit(const Item& item) {
    const Level::FieldBoard* f = item.field.Get();
    const auto* level = f ? f->context->levelData.get() : nullptr;
    return level ? level->colorLimit : 5;
}

}  // namespace

void ItemMulticolor::InitItem() {
    Item::InitItem();
    jellySpread = false;
}

// A call with a partner only fades the item out. Without one a colour is cleared, that of
// explodedItem if it is set and otherwise a drawn one. A wire on the square is hit first but does
// not stop the effect, unlike in ItemMarmalade and ItemPackage.
void ItemMulticolor::Destroy(Item* item1, Item* item2) {
    if (item2) {
        SmoothDestroy();
        return;
    }
    Item* self = item1 ? item1 : this;
    if (BonusBoard::OnWire(*self)) self->square->DestroyBlock();
    if (BonusBoard::IsPreWinAnimations())
        if (const Level::FieldBoard* f = BonusBoard::FieldOf(*self))
            for (const auto& ref : f->squaresArray)
                if (Item* it = ref ? ref->Item() : nullptr;
                    it && it->currentType == ItemsTypes::NONE) {
                    Check(self, it);
                    break;
                }
    const Item* exploded = explodedItem.Get();
    const int color =
        exploded ? exploded->color : Platform::Random::Range(0, ColorLimit(*self) - 1);
    DestroyColor(color);
}

void ItemMulticolor::DestroyColor(int color) {
    BonusBoard::PlayOneShot("colorBombExpl");
    // The list is taken once and passed on as refs: items may vanish during the paced loop, and
    // later arrivals are not hit. This item is left out because it must last until the end, when
    // onFinished fades it.
    std::vector<Item*> items;
    if (const Level::FieldBoard* f = BonusBoard::FieldOf(*this)) items = f->GetItemsByColor(color);
    std::erase(items, this);
    Platform::Ref<ItemMulticolor> self(this);
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(IterateItems(
        BonusBoard::Refs(items),
        [self](Item& it) {
            if (!self) return;
            self->CreateLightning(*self, it);
            it.DestroyItem(true, true, self.Get(), true);
        },
        [self] {
            BonusBoard::FindMatches();
            if (self) self->SmoothDestroy();
        }));
}

Platform::Routine ItemMulticolor::IterateItems(std::vector<Platform::Ref<Item>> items,
                                               std::function<void(Item&)> action,
                                               std::function<void()> onFinished) {
    // Five live items pause after the second and the fourth, and onFinished adds a third wait, 0.6
    // s in all. A single item gives a step of 1 and so gets its own pause. Skipped items are not
    // counted in c and cost no time.
    const int every = std::min(static_cast<int>(items.size()), 2);
    int c = 0;
    for (const auto& ref : items) {
        if (!ref || !ref->gameObject()->activeInHierarchy()) continue;
        ++c;
        Spread(*ref);
        action(*ref);
        if (every > 0 && c % every == 0) co_await Platform::WaitForSeconds(kPace);
    }
    if (onFinished) {
        co_await Platform::WaitForSeconds(kPace);
        onFinished();
    }
}

void ItemMulticolor::Spread(Item& item) {
    if (!jellySpread) return;
    if (Square* sq = item.square.Get())
        sq->SetType(SquareTypes::JellyBlock, 1, SquareTypes::NONE, 1);
}

void ItemMulticolor::CreateLightning(Item& from, Item& to) {
    Platform::GameObject* go = Platform::Templates::Instantiate(LightningTemplate);
    if (auto* lightning = go ? go->GetComponent<Lightning>() : nullptr)
        lightning->SetTargets(from.transform(), to.transform());
}

void ItemMulticolor::Check(Item* item1, Item* item2) {
    if (!item1 || !item2) return;
    // Set before an effect starts, since Spread reads it for each item that is hit.
    jellySpread =
        BonusBoard::IsJelly(item1->square.Get()) || BonusBoard::IsJelly(item2->square.Get());
    const ItemsTypes partner = item2->currentType;
    // A partner that cannot combine ends the check before anything is marked; another multicolour
    // is let through regardless of its Combinable flag.
    if (!item2->Combinable && partner != ItemsTypes::MULTICOLOR) return;
    item1->SetDestroying(true);
    switch (partner) {
        case ItemsTypes::NONE:
            DestroyColor(item2->color);
            item2->DestroyItem(false, true, nullptr, false);
            break;
        case ItemsTypes::VERTICAL_STRIPED:
        case ItemsTypes::HORIZONTAL_STRIPED:
        case ItemsTypes::PACKAGE:
        case ItemsTypes::MARMALADE:
            // Runs on the shared host and not on this item, so the conversion can finish and
            // remove its marker even if this item leaves the board meanwhile.
            if (Platform::Behaviour* host = BonusBoard::RoutineHost())
                host->StartCoroutine(SetTypeByColor(this, item2));
            break;
        case ItemsTypes::MULTICOLOR:
            // Marked as leaving, so the sweep does not set it off as a lone multicolour.
            item2->SetDestroying(true);
            item2->SmoothDestroy();
            StartCoroutine(SweepBoard(item2));
            break;
        default:
            // Left marked as being destroyed: the cascade's watchdog destroys it alone later.
            break;
    }
}

Platform::Routine ItemMulticolor::SetTypeByColor(Platform::Ref<ItemMulticolor> self,
                                                 Platform::Ref<Item> item2) {
    if (!self || !item2) co_return;
    // Read before item2 is destroyed below, since its type and colour drive the rest of the
    // routine.
    const ItemsTypes partnerType = item2->currentType;
    const int color = item2->color;
    std::vector<Item*> items;
    if (const Level::FieldBoard* f = BonusBoard::FieldOf(*self)) items = f->GetItemsByColor(color);
    // Only plain items are converted; bonuses of the same colour, the partner among them, are left
    // out.
    std::erase_if(items, [&](const Item* it) {
        return it == self.Get() || it->currentType != ItemsTypes::NONE;
    });
    // The claim marker keeps marmalade flies off the items while they change.
    Platform::Ref<Platform::GameObject> marker = Platform::GameObject::Create("ColorConversion");
    auto finished = std::make_shared<bool>(false);
    item2->DestroyItem(false, true, nullptr, false);
    auto convert = [self, partnerType, marker](Item& it) {
        ItemsTypes type = partnerType;
        // Each item draws its direction anew, so one striped partner can yield both rows and
        // columns.
        if (IsStriped(type))
            type = Platform::Random::Range(0, 2) == 0 ? ItemsTypes::VERTICAL_STRIPED
                                                      : ItemsTypes::HORIZONTAL_STRIPED;
        it.NextType(type);
        it.marmaladeTarget = marker;
        if (self) self->CreateLightning(*self, it);
        // The item handed back by the change gets the marker too, so the claim carries over to it.
        it.ChangeType([marker](Item* made) {
            if (made) made->marmaladeTarget = marker;
        });
    };
    std::function<void()> onFinished = [finished, marker] {
        *finished = true;
        if (marker) Platform::Object::Destroy(marker.Get());
    };
    // Named arguments: the iteration outlives this statement's temporaries.
    Platform::Routine iteration =
        self->IterateItems(BonusBoard::Refs(items), convert, std::move(onFinished));
    co_await iteration;
    Platform::WaitUntil done([finished] { return *finished; });
    co_await done;
    if (!self) co_return;
    // Striped items and packages are set off by DestroyColor, which also fades this item.
    // Marmalades are left to the match search, so the fade has to be started here.
    if (partnerType == ItemsTypes::MARMALADE) {
        BonusBoard::FindMatches();
        self->SmoothDestroy();
    } else {
        self->DestroyColor(color);
    }
}

Platform::Routine ItemMulticolor::SweepBoard(Platform::Ref<Item> item2) {
    Platform::Ref<Level::FieldBoard> f = BonusBoard::FieldOf(*this);
    const int cols = f ? f->fieldData.maxCols : 0;
    for (int c = 0; c < cols && f; ++c) {
        std::vector<Item*> column = BonusBoard::ItemsOn(BonusBoard::ColumnSquares(*f, c));
        // Items already leaving are skipped, so the sweep does not hit again what an earlier
        // column has set off.
        std::erase_if(column, [](const Item* it) { return it->destroying; });
        for (Item* it : column) {
            it->globalExplEffect = true;
            // With this flag set, the marmalade's own Destroy removes it without launching its
            // flies into the sweep.
            if (auto* marmalade = dynamic_cast<ItemMarmalade*>(it))
                marmalade->noMarmaladeLaunch = true;
            CreateLightning(*this, *it);
            Spread(*it);
        }
        // The pipeline's DestroyItem counts each item it takes for the level target: counting
        // the column here as well would collect every item twice.
        System::WaitWhileDestroyPipeline wait(column, {});
        co_await wait;
        co_await Platform::WaitForSeconds(kSweepStep);
    }
    // The partner has faded out by now unless its fade was cut short.
    if (item2 && item2->destroying && item2->gameObject()->activeInHierarchy())
        item2->SmoothDestroy();
    SmoothDestroy();
}

}  // namespace Toffola::Scripts::Items

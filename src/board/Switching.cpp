#include "board/Switching.h"

#include <vector>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/ItemLevel.h"
#include "board/Square.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/draw/SpriteRenderer.h"

namespace Toffola::Scripts::Items {

using Blocks::Square;
using Platform::Ref;
using Platform::Vector3;

namespace {

constexpr float kSwapSeconds = 0.2f;

bool IsBonus(const Item& item) {
    return item.currentType != ItemsTypes::NONE;
}
// The kinds from MULTICOLOR to HORIZONTAL_STRIPED.
bool IsSwapBonusKind(ItemsTypes t) {
    const int v = static_cast<int>(t);
    return v >= static_cast<int>(ItemsTypes::MULTICOLOR) &&
           v <= static_cast<int>(ItemsTypes::HORIZONTAL_STRIPED);
}
bool IsMulticolor(const Item& item) {
    return item.currentType == ItemsTypes::MULTICOLOR;
}
Vector3 Lifted(const Square& s, float towardsViewer) {
    Vector3 p = s.transform()->position();
    return {p.x, p.y, p.z - towardsViewer};
}

bool OnBoard(const Ref<Item>& item) {
    return item && item->gameObject()->activeInHierarchy();
}

// A swapped item that stays where it is rests on its square's position: one left where the
// animation put it (a multicolour's partner does not move) is off its square and never falls.
void RestOnSquare(const Ref<Item>& item) {
    if (!OnBoard(item) || item->destroying || item->falling || item->needFall || !item->square)
        return;
    const Vector3 at = item->square->transform()->position();
    item->transform()->SetPosition({at.x, at.y, item->transform()->position().z});
}

// Moves `a` (and `b` unless null) linearly, one step per physics step, for the swap's duration.
// Ends early, returning false, when either item is gone.
Platform::Routine Animate(Ref<Item> a, Vector3 aFrom, Vector3 aTo, Ref<Item> b, Vector3 bFrom,
                          Vector3 bTo, bool moveB, bool* alive) {
    float elapsed = 0.0f;
    while (true) {
        if (!a || (moveB && !b)) {
            *alive = false;
            co_return;
        }
        const float progress = std::min(1.0f, elapsed / kSwapSeconds);
        a->transform()->SetPosition(Vector3::Lerp(aFrom, aTo, progress));
        if (moveB) b->transform()->SetPosition(Vector3::Lerp(bFrom, bTo, progress));
        if (progress >= 1.0f) co_return;
        co_await Platform::WaitForFixedUpdate{};
        elapsed += Platform::Time::fixedDeltaTime();
    }
}

void Place(Item& item, Square* sq) {
    item.SetSquare(sq);
    if (sq) sq->SetItem(&item);
}

bool Refused(const Item& a, const Item& b, bool noGroups, bool freeMove) {
    if (noGroups && !a.IsSwitchBonus() && !(freeMove || IsMulticolor(a) || IsMulticolor(b)))
        return true;
    if (a.ContainsBoth(ItemsTypes::MULTICOLOR, ItemsTypes::INGREDIENT) ||
        a.ContainsBoth(ItemsTypes::MULTICOLOR, ItemsTypes::SPIRAL))
        return true;
    return noGroups && (IsSwapBonusKind(a.currentType) || IsSwapBonusKind(b.currentType)) &&
           (!a.CombinableWithBonus || !b.CombinableWithBonus);
}

}  // namespace

Platform::Routine Switching::Run(Ref<Item> item) {
    if (!item) co_return;
    ItemLevel* host = ItemLevel::THIS;
    const bool noDirection = item->switchDirection == Vector3::zero();
    if (noDirection || !item->neighborSquare) {
        if (noDirection && !item->neighborSquare) item->ResetDrag();
        co_return;
    }
    Ref<Item> partner = item->switchItem;
    Ref<Square> own = item->square;
    Ref<Square> neighbor = item->neighborSquare;
    if (!partner || !own) {
        item->ResetDrag();
        co_return;
    }
    Ref<Level::FieldBoard> field = item->field;
    if (item->sliding || partner->sliding) {
        item->ResetDrag();
        co_return;
    }
    item->sliding = partner->sliding = true;
    auto slid = [&item, &partner] {
        if (item) item->sliding = false;
        if (partner) partner->sliding = false;
    };

    // Swap logically first: the groups are looked for on the swapped board.
    Place(*item, neighbor.Get());
    Place(*partner, own.Get());
    std::vector<ItemMatch> combines = item->GetMatchesAround();
    for (auto& g : partner->GetMatchesAround())
        combines.push_back(std::move(g));

    const Vector3 startPos = item->transform()->position();
    const bool onlyItemMoves = IsMulticolor(*item) || IsMulticolor(*partner);
    bool alive = true;
    co_await Animate(item, startPos, Lifted(*neighbor, 0.3f), partner, Lifted(*neighbor, 0.2f),
                     startPos, !onlyItemMoves, &alive);
    if (!alive || !item || !partner || !own || !neighbor) {
        slid();
        if (item) item->ResetDrag();
        co_return;
    }

    const bool freeMove = host && host->FreeMoveArmed();
    if (Refused(*item, *partner, combines.empty(), freeMove)) {
        Place(*item, own.Get());
        Place(*partner, neighbor.Get());
        if (host) host->PlaySound("wrongMatch");
        co_await Animate(item, Lifted(*neighbor, 0.3f), startPos, partner, startPos,
                         Lifted(*neighbor, 0.2f), true, &alive);
        slid();
        if (item) item->ResetDrag();
        co_return;
    }
    slid();

    // Accepted: the move is spent. A bonus made in the last cascade is still shielded from that
    // cascade's combines; the player's swap spends it, and a shielded item would outlive its own
    // effect and hold falling for good.
    item->dontDestroyForThisCombine = false;
    partner->dontDestroyForThisCombine = false;
    if (!freeMove) {
        if (field && field->context->levelData &&
            field->context->levelData->limitType == Level::LIMIT::MOVES)
            field->context->levelData->limit -= 1;
        if (host) host->IncrementMoveID();
    } else {
        host->DisarmFreeMove();
    }
    if (host) host->SetLastSwitched(item.Get(), partner.Get());

    // The wait for held falling comes before the pair's own blocker is added: that blocker
    // lasts as long as the dragged item, so it must never hold this wait.
    if (host && host->StopFall()) {
        Platform::WaitWhile whileHeld([host] { return host->StopFall(); });
        co_await whileHeld;
    }
    // The swapped board is live from the start: a landing item's own match check, or an effect
    // that ran while falling was held, may have taken either item off it (back to the pool: the
    // handle still holds). A blocker on a pooled item would wake with its next use and hold
    // falling for good, and a survivor left where the animation put it never falls, so such a
    // pair sets nothing off: the survivor rests on its square and the board is settled anew.
    if (!OnBoard(item) || !OnBoard(partner)) {
        RestOnSquare(item);
        RestOnSquare(partner);
        if (host) host->FindMatches();
        co_return;
    }
    const bool combinable = item->Combinable && item->CombinableWithBonus && partner->Combinable &&
                            partner->CombinableWithBonus;
    // The pair's hold on falling lives on a child of the dragged item: it ends when the item
    // leaves the board, or at once when the pair started no effect that takes the item.
    Ref<Platform::GameObject> pairBlocker;
    if (combinable && ((IsBonus(*item) && IsBonus(*partner)) || onlyItemMoves)) {
        if (!onlyItemMoves && host) {
            pairBlocker = Platform::GameObject::Create("PairBlocker", item->gameObject());
            host->AddFallBlocker(*pairBlocker);
        }
        // Neither kind carries a combine priority here, so the dragged item shows on top.
        item->SetOrder(3);
    }

    item->Check(item.Get(), partner.Get());
    if (pairBlocker && item && !item->destroying) Platform::Object::Destroy(pairBlocker.Get());
    for (const auto& g : combines) {
        if (g.nextType == ItemsTypes::NONE) continue;
        if (g.color == item->color)
            item->NextType(g.nextType);
        else if (g.color == partner->color)
            partner->NextType(g.nextType);
    }
    const bool bonusPair = IsBonus(*item) && IsBonus(*partner) && item->CombinableWithBonus &&
                           partner->CombinableWithBonus;
    // Every accepted swap ends in a cascade, which ends the turn: a pair that sets nothing off (a
    // time bomb has no pair effect) would leave the turn open and the drag blocked for good.
    if (host) host->FindMatches();
    if (!bonusPair && host) {
        std::vector<Ref<Item>> members;
        for (const auto& g : combines)
            for (const auto& m : g.items)
                members.push_back(m);
        co_await host->DestroyItemsAndWait(std::move(members));
    }
    if (field && field->context->levelData && field->context->levelData->targetObject)
        field->context->levelData->targetObject->CheckTargetItemsAfterDestroy();
    RestOnSquare(item);
    RestOnSquare(partner);
    if (item) {
        item->CheckAndChangeTypes();
        if (item->switchDirection == Vector3::zero() && !item->neighborSquare) item->ResetDrag();
    }
}

}  // namespace Toffola::Scripts::Items

#include "matching/AI.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>
#include <string>

#include "board/FieldBoard.h"
#include "board/IColorableComponent.h"
#include "board/Item.h"
#include "board/ItemTemplates.h"
#include "board/ObjectPooler.h"
#include "board/Square.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/routines/YieldInstructions.h"

namespace Toffola::Scripts::Core {

using Blocks::Square;
using Items::Item;
using Items::ItemsTypes;
using Platform::Vector3;

namespace {

struct Offset {
    int dc;
    int dr;
};

// One straight move: the mover comes into S and completes a line with the two partners.
struct StraightPattern {
    Offset mover;
    Offset partner1;
    Offset partner2;
    Vector3 direction;
};

// Rows grow downward, so the mover below S (dr = +1) moves up (+y).
constexpr std::array<StraightPattern, 12> kStraight{{
    {{0, 1}, {-1, 0}, {-2, 0}, Vector3::up()},
    {{0, -1}, {-1, 0}, {-2, 0}, Vector3::down()},
    {{0, 1}, {1, 0}, {2, 0}, Vector3::up()},
    {{0, -1}, {1, 0}, {2, 0}, Vector3::down()},
    {{1, 0}, {0, -1}, {0, -2}, Vector3::left()},
    {{1, 0}, {0, 1}, {0, 2}, Vector3::left()},
    {{-1, 0}, {0, -1}, {0, -2}, Vector3::right()},
    {{-1, 0}, {0, 1}, {0, 2}, Vector3::right()},
    {{-1, 0}, {1, 0}, {2, 0}, Vector3::right()},
    {{1, 0}, {-1, 0}, {-2, 0}, Vector3::left()},
    {{0, -1}, {0, 1}, {0, 2}, Vector3::down()},
    {{0, 1}, {0, -1}, {0, -2}, Vector3::up()},
}};

// Below, above, left, right; the first two are vertical.
constexpr std::array<Offset, 4> kCross{{{0, 1}, {0, -1}, {-1, 0}, {1, 0}}};

bool IsAlive(const Platform::Ref<Item>& ref) {
    const Item* item = ref.Get();
    // A pooled item that was put back is deactivated rather than destroyed.
    return item && item->gameObject()->activeInHierarchy();
}

void FireTip(Item& item) {
    Platform::Animator* anim = item.anim.Get();
    if (!anim) anim = item.gameObject()->GetComponentInChildren<Platform::Animator>();
    if (anim) anim->SetTrigger("tip");
}

}  // namespace

void AI::Awake() {
    THIS = this;
    TakeItemSprites();
}

void AI::OnDestroy() {
    if (THIS == this) THIS = nullptr;
}

void AI::TakeItemSprites() {
    auto* pool = System::ObjectPooler::Instance;
    // An inactive pooled copy only: taking an active one would deactivate a board item.
    Platform::GameObject* go = pool ? pool->GetPooledObject("Item", false, false) : nullptr;
    itemSprites = go ? go->GetComponent<Items::IColorableComponent>() : nullptr;
}

int AI::ColorCount() {
    if (const Items::IColorableComponent* sprites = itemSprites.Get())
        if (const auto& set = sprites->GetSprites(hooks.CurrentLevel()); !set.empty())
            return static_cast<int>(set.size());
    return Items::ItemTemplates::kColors;
}

Platform::Routine AI::CheckPossibleCombines() {
    if (!itemSprites) TakeItemSprites();
    co_await Platform::WaitForSeconds(1.0f);
    allowShowTip = true;
    gotTip = false;
    while (!(hooks.ControllerExists() && (hooks.Playing() || hooks.Tutorial())))
        co_await Platform::WaitForEndOfFrame{};
    // A move is being played out: the turn end starts the search again.
    if (hooks.DragBlocked()) co_return;
    if (FindMove()) {
        // The hint routine starts the next pass, so this one ends here (also for the
        // multicolour hint, or the passes would multiply).
        ShowTip(currentPreCombine);
        co_return;
    }
    co_await Platform::WaitForEndOfFrame{};
    // Only play is reshuffled: in Tutorial the authored move may not exist yet, and the
    // reshuffle's drag block would keep the player from the touch that starts play.
    if (!hooks.DragBlocked() && !gotTip && hooks.Playing() && hooks.noMatches) hooks.noMatches();
    co_await Platform::WaitForEndOfFrame{};
    if (hooks.DragBlocked()) co_await Platform::WaitForSeconds(2.0f);
    StartCoroutine(CheckPossibleCombines());
}

void AI::showTip(ItemList items) {
    ShowTip(std::make_shared<const ItemList>(std::move(items)));
}

void AI::ShowTip(std::shared_ptr<const ItemList> items) {
    if (tipRoutine_.running()) {
        // The stopped routine still holds its count; without this no hint would show again.
        StopCoroutine(tipRoutine_);
        --corCount;
    }
    tipRoutine_ = StartCoroutine(showTipCor(std::move(items)));
}

Platform::Routine AI::showTipCor(std::shared_ptr<const ItemList> items) {
    gotTip = true;
    changeTipAI = false;
    ++corCount;
    if (corCount > 1) {
        --corCount;
        co_return;
    }
    if (hooks.DragBlocked() && !allowShowTip) {
        --corCount;
        co_return;
    }
    tipID = hooks.MoveID();
    co_await Platform::WaitForSeconds(1.0f);
    if (hooks.DragBlocked() && !allowShowTip && hooks.MoveID() != tipID) {
        --corCount;
        co_return;
    }
    for (const auto& ref : *items) {
        if (!IsAlive(ref)) {
            --corCount;
            co_return;
        }
    }
    for (const auto& ref : *items)
        FireTip(*ref);
    co_await Platform::NextFrame{};
    --corCount;
    StartCoroutine(CheckPossibleCombines());
}

bool AI::FindMove() {
    // A new list for every search, as those waiting for one compare lists; one nobody else
    // holds is reused in place, which nobody can tell apart.
    if (currentPreCombine && currentPreCombine.use_count() == 1)
        currentPreCombine->clear();
    else
        currentPreCombine = std::make_shared<ItemList>();
    field_ = hooks.ActiveField();
    if (!field_) return false;
    maxRow_ = field_->fieldData.maxRows;
    maxCol_ = field_->fieldData.maxCols;
    tutorial_ = hooks.Tutorial();
    ReadCells();
    const bool found = ScanColors() || LastResortMulticolor();
    field_ = nullptr;
    return found;
}

void AI::ReadCells() {
    const std::vector<Level::BoardCell>& board = field_->Cells();
    assert(field_->CellsMatchItems());
    const auto n = static_cast<std::size_t>(std::max(maxRow_, 0) * std::max(maxCol_, 0));
    cells_.assign(n, Cell{});
    for (std::size_t i = 0; i < n && i < board.size(); ++i) {
        Cell& cell = cells_[i];
        const Level::BoardCell& from = board[i];
        if (!from.square) continue;
        cell.square = from.square;
        cell.borders = from.borders;  // the same bits: below, above, left, right
        cell.item = from.item;
        if (!cell.item) continue;
        if (from.Combinable() && (!tutorial_ || cell.item->tutorialItem) && from.color >= 0 &&
            from.color < 32)
            cell.key = from.color;
        cell.bonus = from.kind != ItemsTypes::NONE;
    }
    // A line move always brings an item of its colour from a neighbour: the colours around a
    // cell tell which colours need testing there. Of those, only the colours that a straight
    // pattern's three cells or three of the cross's neighbours share can make a move (borders
    // and the squares' openings are left to the full test); a bonus may pair with any. The keys
    // are read from a copy with a margin of two cells of no colour, so no probe leaves it.
    const int width = maxCol_ + 4;
    keys_.assign(static_cast<std::size_t>(width * (maxRow_ + 4)), -1);
    for (int r = 0; r < maxRow_; ++r)
        for (int c = 0; c < maxCol_; ++c)
            keys_[static_cast<std::size_t>((r + 2) * width + c + 2)] =
                cells_[static_cast<std::size_t>(Index(c, r))].key;
    for (int r = 0; r < maxRow_; ++r)
        for (int c = 0; c < maxCol_; ++c) {
            Cell& cell = cells_[static_cast<std::size_t>(Index(c, r))];
            const int* at = &keys_[static_cast<std::size_t>((r + 2) * width + c + 2)];
            const auto key = [&](Offset d) { return at[d.dr * width + d.dc]; };
            // Below, above, left, right, and the colour each pair of cells beyond them in a
            // line shares (-1: none). The straight patterns (kStraight) bring a mover from one
            // side next to the pair on another; the cross needs three like neighbours.
            const int kb = key({0, 1}), ka = key({0, -1}), kl = key({-1, 0}), kr = key({1, 0});
            const auto pair = [&](Offset near, Offset far) {
                const int k = key(near);
                return k == key(far) ? k : -1;
            };
            const int pb = pair({0, 1}, {0, 2}), pa = pair({0, -1}, {0, -2});
            const int pl = pair({-1, 0}, {-2, 0}), pr = pair({1, 0}, {2, 0});
            for (int k : {kb, ka, kl, kr})
                if (k >= 0) cell.nearColors |= 1u << k;
            const auto add = [&](int k, bool fits) {
                if (k >= 0 && fits) cell.candidates |= 1u << k;
            };
            add(kb, kb == pl || kb == pr || kb == pa);
            add(ka, ka == pl || ka == pr || ka == pb);
            add(kl, kl == pa || kl == pb || kl == pr);
            add(kr, kr == pa || kr == pb || kr == pl);
            add(kb, kb == ka && (kb == kl || kb == kr));
            add(kl, kl == kr && (kl == kb || kl == ka));
            if (cell.bonus) cell.candidates = ~0u;
        }
}

bool AI::CanGoOut(const Cell& cell) {
    if (cell.goesOut < 0) cell.goesOut = cell.square && cell.square->CanGoOut();
    return cell.goesOut > 0;
}

bool AI::CanGoInto(const Cell& cell) {
    if (cell.goesInto < 0) cell.goesInto = cell.square && cell.square->CanGoInto();
    return cell.goesInto > 0;
}

bool AI::ScanColors() {
    const int colors = ColorCount();
    for (int k = 0; k < colors; ++k) {
        if (changeTipAI && Platform::Random::Range(0, 2) == 1) continue;
        const std::uint32_t bit = k < 32 ? 1u << k : 0u;
        for (int c = 0; c < maxCol_; ++c) {
            for (int r = 0; r < maxRow_; ++r) {
                const int s = Index(c, r);
                const Cell& cell = cells_[static_cast<std::size_t>(s)];
                if (!cell.item) continue;
                if (!(cell.candidates & bit)) {
                    // What the failing pattern tests would have left behind (the square is
                    // asked only while that can still make a difference).
                    if ((cell.nearColors & bit) && currentCombineType != CombineType::VShape &&
                        CanGoOut(cell))
                        currentCombineType = CombineType::VShape;
                    continue;
                }
                if (!CanGoOut(cell)) continue;
                int collected = 0;
                if (cell.nearColors & bit) {
                    if (StraightPatterns(s, k)) return true;
                    if (CrossPattern(s, k, collected)) return true;
                }
                if (collected < 3 && cell.bonus && BonusPair(s)) return true;
            }
        }
    }
    return false;
}

int AI::GetSquare(int row, int col, int fromCol, int fromRow) const {
    if (!Inside(col, row)) return -1;
    const int dc = col - fromCol;
    const int dr = row - fromRow;
    const std::uint8_t side = dr > 0 ? Below : dr < 0 ? Above : dc < 0 ? Left : Right;
    const int adc = std::abs(dc);
    const int adr = std::abs(dr);
    if (adc + adr == 1) {
        if (cells_[static_cast<std::size_t>(Index(fromCol, fromRow))].borders & side) return -1;
    } else if ((adc == 2 && adr == 0) || (adc == 0 && adr == 2)) {
        if (cells_[static_cast<std::size_t>(Index(fromCol + dc / 2, fromRow + dr / 2))].borders &
            side)
            return -1;
    }
    return Index(col, row);
}

bool AI::CheckColorCondition(int cell, int COLOR) const {
    return cells_[static_cast<std::size_t>(cell)].key == COLOR;
}

bool AI::CheckSquare(int cell, int COLOR, bool moveThis) {
    if (cell < 0) return false;
    const Cell& info = cells_[static_cast<std::size_t>(cell)];
    if (!info.item || !CheckColorCondition(cell, COLOR)) return false;
    if (moveThis && !CanGoOut(info)) return false;
    currentPreCombine->emplace_back(info.item);
    return true;
}

bool AI::StraightPatterns(int s, int color) {
    currentCombineType = CombineType::LShape;
    const int c = s % maxCol_;
    const int r = s / maxCol_;
    for (const StraightPattern& p : kStraight) {
        const auto inside = [&](Offset cell) { return Inside(c + cell.dc, r + cell.dr); };
        if (!inside(p.mover) || !inside(p.partner1) || !inside(p.partner2)) continue;
        currentPreCombine->clear();
        // The mover comes first; without it the pattern cannot hold.
        if (!CheckSquare(GetSquare(r + p.mover.dr, c + p.mover.dc, c, r), color, true)) continue;
        if (!CheckSquare(GetSquare(r + p.partner1.dr, c + p.partner1.dc, c, r), color, false))
            continue;
        if (!CheckSquare(GetSquare(r + p.partner2.dr, c + p.partner2.dc, c, r), color, false))
            continue;
        if (!CanGoInto(cells_[static_cast<std::size_t>(s)])) continue;
        tipItem = currentPreCombine->front();
        vDirection = p.direction;
        return true;
    }
    currentPreCombine->clear();
    return false;
}

bool AI::CrossPattern(int s, int color, int& collected) {
    currentCombineType = CombineType::VShape;
    currentPreCombine->clear();
    const int c = s % maxCol_;
    const int r = s / maxCol_;
    // The like neighbours, below, above, left, right (-1: not alike).
    std::array<int, 4> like{-1, -1, -1, -1};
    collected = 0;
    for (std::size_t i = 0; i < kCross.size(); ++i) {
        const Offset d = kCross[i];
        const int n = GetSquare(r + d.dr, c + d.dc, c, r);
        if (!CheckSquare(n, color, false)) continue;
        like[i] = n;
        ++collected;
    }
    currentPreCombine->clear();
    const Cell& own = cells_[static_cast<std::size_t>(s)];
    if (collected < 3 || !CanGoInto(own) || !CanGoOut(own)) return false;
    if (collected == 3) return CrossMove(like, r);
    // All four alike: a pair on one axis and a mover from the other, the mover left first,
    // then right, below, above; the one left out is the mover's opposite.
    for (std::size_t leftOut : {3u, 2u, 1u, 0u}) {
        std::array<int, 4> three = like;
        three[leftOut] = -1;
        if (CrossMove(three, r)) return true;
    }
    return false;
}

bool AI::CrossMove(const std::array<int, 4>& like, int r) {
    ItemList& list = *currentPreCombine;
    list.clear();
    std::array<int, 3> found{};
    int vertical = 0;
    for (std::size_t i = 0; i < like.size(); ++i) {
        if (like[i] < 0) continue;
        found[list.size()] = like[i];
        list.emplace_back(cells_[static_cast<std::size_t>(like[i])].item);
        if (i < 2) ++vertical;
    }
    // Verticals come first, so the odd one out is last (two vertical) or first.
    const std::size_t moverAt = vertical == 2 ? 2 : 0;
    const int moverCell = found[moverAt];
    Item* mover = list[moverAt].Get();
    if (mover && CanGoOut(cells_[static_cast<std::size_t>(moverCell)])) {
        if (vertical == 2) {
            const float moverX = mover->transform()->position().x;
            const float firstX = list[0]->transform()->position().x;
            vDirection = moverX <= firstX ? Vector3::right() : Vector3::left();
        } else {
            vDirection = moverCell / maxCol_ > r ? Vector3::up() : Vector3::down();
        }
        tipItem = mover;
        return true;
    }
    list.clear();
    return false;
}

bool AI::BonusPair(int s) {
    const Cell& cell = cells_[static_cast<std::size_t>(s)];
    Item* own = cell.item;
    if (!own || !cell.bonus || !own->Combinable || !own->CombinableWithBonus || !CanGoInto(cell) ||
        !CanGoOut(cell))
        return false;
    for (const Square* n : cell.square->GetAllNeghborsCross()) {
        Item* other = n->Item();
        if (!other || other->currentType == ItemsTypes::NONE) continue;
        if (!other->Combinable) return false;
        tipItem = own;
        vDirection = (other->transform()->position() - own->transform()->position()).normalized();
        *currentPreCombine = {own, other};
        return true;
    }
    return false;
}

bool AI::LastResortMulticolor() {
    for (const Cell& cell : cells_) {
        Item* item = cell.item;
        if (!item || item->destroying || item->currentType != ItemsTypes::MULTICOLOR) continue;
        const Square* s = item->square.Get();
        if (!s) return false;
        for (const Square* n : s->GetAllNeghborsCross()) {
            if (Item* neighbour = n->Item()) {
                *currentPreCombine = {neighbour, item};
                return true;
            }
        }
        return false;  // only the first multicolour is tried
    }
    return false;
}

}  // namespace Toffola::Scripts::Core

#include "matching/CombineManager.h"

#include <algorithm>
#include <cassert>
#include <type_traits>

#include "board/FieldBoard.h"
#include "board/FindSeparating.h"
#include "board/Item.h"
#include "board/Square.h"
#include "matching/MatchRegions.h"
#include "matching/MatchRules.h"
#include "platform/core/Random.h"

namespace Toffola::Scripts::System::Combiner {

using Blocks::Square;
using Items::Item;
using Items::ItemsTypes;
using Level::FieldBoard;

namespace {

std::vector<Combine> Copies(std::span<Combine* const> groups) {
    std::vector<Combine> out;
    if (groups.empty()) return out;
    out.reserve(groups.size());
    for (const Combine* g : groups)
        out.push_back(*g);
    return out;
}

}  // namespace

CombineManager::CombineManager() {
    Reserve();
}

CombineManager::CombineManager(std::vector<ItemCombineBehaviour> patterns)
    : bonusItemCombiner(std::move(patterns)) {
    Reserve();
}

void CombineManager::Reserve() {
    result_.reserve(32);
    match3Combines.reserve(32);
}

CombineManager::~CombineManager() = default;

Combine* CombineManager::NewCombine() {
    if (used_ == pool_.size()) {
        pool_.emplace_back().combine.items.reserve(8);
    }
    Pooled& p = pool_[used_++];
    p.combine.Clear();
    p.marks = 0;
    return &p.combine;
}

// Every group a scan handles is a pooled one, the first member of its pool entry.
std::uint8_t& CombineManager::MarksOf(const Combine* c) {
    static_assert(std::is_standard_layout_v<Pooled>, "a group's address must be its entry's");
    return reinterpret_cast<Pooled*>(const_cast<Combine*>(c))->marks;
}

bool CombineManager::IsMergedAway(const Combine* c) {
    return MarksOf(c) & kMergedAway;
}

// One row (or column) of a pass. An item joins the group of the item before it when that one
// was checked and matches; a group only matters once it holds a line of three (shorter ones
// never merge nor form anything), so it is made then, from the run so far, and only then are
// its items entered in `dic` (the vertical pass's assignment is the one the merge reads).
void CombineManager::ScanLine(int line, int length) {
    const std::size_t stride = vChecking ? static_cast<std::size_t>(maxCols) : 1;
    const Cell* first = &cells_[vChecking ? static_cast<std::size_t>(line)
                                          : static_cast<std::size_t>(line * maxCols)];
    Combine* group = nullptr;
    const Cell* previous = nullptr;  // the cell before, when its item was checked
    int runStart = 0;                // the run of matching cells so far begins here
    for (int a = 0; a < length; ++a) {
        const Cell& cell = first[static_cast<std::size_t>(a) * stride];
        if (!cell.item) {
            previous = nullptr;
            continue;
        }
        // The rule of MatchRules::Matches on the copied fields. Without direction restrictions
        // the neighbour before is the previous square itself.
        bool continues = previous && cell.combinable && previous->combinable &&
                         cell.color == previous->color && !previous->lineBreaker;
        if (continues && cell.restricted)
            continues = (vChecking ? cell.square->GetNeighborTop()
                                   : cell.square->GetNeighborLeft()) == previous->square;
        previous = &cell;
        if (!continues) {
            runStart = a;
            group = nullptr;
        }
        if (group) {
            AddToGroup(*group, cell);
            continue;
        }
        if (a - runStart < 2) continue;
        group = NewCombine();
        for (int m = runStart; m <= a; ++m)
            AddToGroup(*group, first[static_cast<std::size_t>(m) * stride]);
        match3Combines.push_back(group);
    }
}

void CombineManager::AddToGroup(Combine& group, const Cell& cell) {
    group.AddingItem(cell.item, cell.color, cell.position, lastAdded_);
    lastAdded_ = cell.position;
    if (vChecking) dic.Set(cell.item, &group);
}

const std::vector<Combine*>& CombineManager::Scan(FieldBoard& field,
                                                  std::vector<Combine>* allFoundCombines) {
    maxCols = std::max(field.fieldData.maxCols, 0);
    maxRows = std::max(field.fieldData.maxRows, 0);
    match3Combines.clear();
    dic.Clear();
    used_ = 0;

    // The squares and the items both passes check (none falling or being destroyed).
    const std::vector<Level::BoardCell>& board = field.Cells();
    const std::size_t n = static_cast<std::size_t>(maxCols) * static_cast<std::size_t>(maxRows);
    cells_.resize(n);
    assert(field.CellsMatchItems());
    for (std::size_t i = 0, row = 0; row < static_cast<std::size_t>(maxRows); ++row) {
        for (std::size_t col = 0; col < static_cast<std::size_t>(maxCols); ++col, ++i) {
            Cell& cell = cells_[i];
            const Level::BoardCell* from = i < board.size() ? &board[i] : nullptr;
            Item* item = from && !from->Busy() ? from->item : nullptr;
            if (!item) {
                cell.item = nullptr;
                continue;
            }
            // An item on its own square is where the square is; another (one between squares)
            // is where its own square says.
            cell = {from->square,
                    item,
                    from->color,
                    from->OnItsSquare()
                        ? Level::IntVector2{static_cast<int>(col), static_cast<int>(row)}
                        : MatchRules::PositionOf(*item),
                    from->Combinable(),
                    MatchRules::IsLineBreaker(from->kind),
                    from->borders != 0};
        }
    }

    vChecking = false;
    for (int row = 0; row < maxRows; ++row)
        ScanLine(row, maxCols);
    vChecking = true;
    for (int col = 0; col < maxCols; ++col)
        ScanLine(col, maxRows);

    if (allFoundCombines) *allFoundCombines = Copies(match3Combines);
    return CheckCombines(dic, match3Combines);
}

std::vector<Combine> CombineManager::GetCombines(FieldBoard& field,
                                                 std::vector<Combine>& allFoundCombines,
                                                 ItemsTypes) {
    return Copies(Scan(field, &allFoundCombines));
}

std::vector<Combine> CombineManager::GetCombines(FieldBoard& field, ItemsTypes) {
    return Copies(Scan(field));
}

std::vector<Items::ItemMatch> CombineManager::GetCombines(FieldBoard& field) {
    std::vector<Combine> lines;
    std::vector<Items::ItemMatch> matches;
    for (const Combine* g : Scan(field, &lines))
        if (!g->items.empty()) matches.push_back(ToItemMatch(*g));
    for (const Combine& line : lines)
        matches.push_back(ToItemMatch(line));
    return matches;
}

Combine* CombineManager::MergeCombines(Combine& g, Combine& o) {
    Combine* merged = NewCombine();
    merged->hCount = g.hCount + o.hCount - 1;
    merged->vCount = g.vCount + o.vCount - 1;
    merged->color = g.color;
    merged->addingItem = o.addingItem;
    merged->items.insert(merged->items.end(), g.items.begin(), g.items.end());
    merged->items.insert(merged->items.end(), o.items.begin(), o.items.end());
    const ItemsTypes type = SetNextItemType(*merged, found_);
    if (type == ItemsTypes::NONE) {
        merged->Clear();  // a crossing that makes no pattern forms and destroys nothing
        return merged;
    }
    merged->nextType = type;
    return merged;
}

ItemsTypes CombineManager::SetNextItemType(const Combine& combine, std::vector<Item*>& foundItems) {
    return bonusItemCombiner.GetBonusCombine(combine, foundItems);
}

const std::vector<Combine*>& CombineManager::CheckCombines(
    CombineMap& d, std::span<Combine* const> foundCombines) {
    result_.clear();
    for (Combine* g : foundCombines)
        MarksOf(g) = 0;
    if (foundCombines.size() >= 2) {
        for (Combine* g : foundCombines) {
            for (std::size_t i = 0; i < g->items.size() && !IsMergedAway(g); ++i) {
                Combine* o = d.Find(g->items[i]);
                if (!o || o == g || IsMergedAway(o)) continue;
                if (!(o->hCount > 2 || o->vCount > 2)) continue;
                MarksOf(o) |= kMergedAway;
                MarksOf(g) |= kMergedAway;
                Combine* merged = MergeCombines(*g, *o);
                result_.push_back(merged);
                MarksOf(merged) |= kInResult;
                for (const Item* m : g->items)
                    d.Set(m, merged);
                for (const Item* m : o->items)
                    d.Set(m, merged);
            }
        }
        // A merged group that crossed yet another line was merged away into the larger one:
        // only the larger one is a group of its own.
        std::erase_if(result_, [&](const Combine* c) {
            if (!IsMergedAway(c)) return false;
            MarksOf(c) &= static_cast<std::uint8_t>(~kInResult);
            return true;
        });
    }
    for (Combine* g : foundCombines) {
        if (g->items.empty() || (MarksOf(g) & (kMergedAway | kInResult))) continue;
        const ItemsTypes type = SetNextItemType(*g, found_);
        if (type != ItemsTypes::NONE) {
            g->items.assign(found_.begin(), found_.end());
            g->nextType = type;
            result_.push_back(g);
            MarksOf(g) |= kInResult;
            continue;
        }
        if (!(g->hCount > 2 || g->vCount >= 3)) continue;
        if (g->hCount != g->vCount) {
            g->KeepLongestLine(g->hCount > g->vCount);
        } else {
            keep_.assign(g->items.begin(), g->items.end());
            g->KeepLongestLine(true);
            if (g->items.size() <= 2) {
                g->items.assign(keep_.begin(), keep_.end());
                g->KeepLongestLine(false);
            }
        }
        if (g->items.size() <= 2) return result_;
        result_.push_back(g);
        MarksOf(g) |= kInResult;
    }
    return result_;
}

std::vector<std::vector<Item*>> CombineManager::GetCombinedItems(FieldBoard& field,
                                                                 bool setNextItemType) {
    std::vector<std::vector<Item*>> lists;
    for (Combine* g : Scan(field)) {
        if (g->items.empty()) continue;
        if (setNextItemType && g->nextType != ItemsTypes::NONE) {
            Item* chosen = g->items[static_cast<std::size_t>(
                Platform::Random::Range(0, static_cast<int>(g->items.size())))];
            Item* candidate = hooks.lastDraggedItem ? hooks.lastDraggedItem() : nullptr;
            if (candidate && MatchRules::ColorOf(*candidate) != MatchRules::ColorOf(*chosen))
                candidate = hooks.lastSwitchedItem ? hooks.lastSwitchedItem() : nullptr;
            if (candidate && g->Contains(candidate)) chosen = candidate;
            chosen->nextType = g->nextType;
        }
        lists.push_back(g->items);
    }
    return lists;
}

const std::vector<Combine*>& CombineManager::CombinesAround(Item& item) {
    region_.clear();
    if (const Square* square = item.square.Get())
        MatchRegions::FindMatchesAround(*square, FindSeparating::NONE, 3, nullptr,
                                        hooks.OnlyFalling(), region_, visited_);
    dic.Clear();
    used_ = 0;
    Combine* group = NewCombine();
    group->ConvertToCombine(region_);
    for (const Item* m : group->items)
        dic.Set(m, group);
    Combine* const one[] = {group};
    return CheckCombines(dic, one);
}

std::vector<Combine> CombineManager::GetCombinesAround(Item& item) {
    return Copies(CombinesAround(item));
}

Items::ItemMatch CombineManager::ToItemMatch(const Combine& combine) {
    Items::ItemMatch match;
    match.items.assign(combine.items.begin(), combine.items.end());
    match.color = combine.color;
    match.nextType = combine.nextType;
    return match;
}

std::vector<Items::ItemMatch> CombineManager::GetMatchesAround(Item& item) {
    std::vector<Items::ItemMatch> matches;
    for (const Combine* g : CombinesAround(item))
        matches.push_back(ToItemMatch(*g));
    return matches;
}

}  // namespace Toffola::Scripts::System::Combiner

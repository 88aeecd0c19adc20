/*
 * Finds the groups of like items on a field and decides which bonus they form. Scan walks the
 * rows, then the columns, and collects runs of three or more; CheckCombines merges runs that
 * cross, asks the bonus matcher about shapes and trims the rest to straight lines. CombinesAround
 * feeds one connected region into the same decision. Groups live in a reused pool, so the pointers
 * from Scan or CombinesAround hold until either runs again. The public methods that return values
 * copy what they need out of the pool.
 */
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

// The copies own their member lists and so survive the next scan, though the items inside are
// still raw pointers.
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

// These are starting capacities, not limits: both vectors grow if a board has more groups.
void CombineManager::Reserve() {
    result_.reserve(32);
    match3Combines.reserve(32);
}

CombineManager::~CombineManager() = default;

// Hands out the next pool entry, reusing the vectors' storage from earlier scans. Groups handed
// out before remain in use while the pool grows, so pool_ must be a container that does not move
// its elements.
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
    // The cast works because a standard-layout object shares its address with its first member. It
    // must not be used on a Combine outside the pool, such as one made by Copies, as there is no
    // marks byte behind it.
    static_assert(std::is_standard_layout_v<Pooled>, "a group's address must be its entry's");
    return reinterpret_cast<Pooled*>(const_cast<Combine*>(c))->marks;
}

bool CombineManager::IsMergedAway(const Combine* c) {
    return MarksOf(c) & kMergedAway;
}

// One row (or column) of a pass over the field's cells, `stride` cells apart. An item
// continues the run of the item before it when both are combinable (neither falling nor being
// destroyed), of one colour, and the one before is neither an ingredient nor a multicolour
// (MatchRules::Matches on the cells' copies); a border between them breaks the run unless the
// square before is the neighbour the border leaves. A group only matters once its run holds
// three (shorter ones never merge nor form anything), so it is made then, from the run so far.
// The colour tests are kept free of branches, which a random board would mispredict.
template <bool kVertical>
void CombineManager::ScanLine(const Level::BoardCell* first, std::size_t stride, int line,
                              int length) {
    using Level::BoardCell;
    constexpr unsigned kBusy =
        BoardCell::kCombinable | BoardCell::kFalling | BoardCell::kDestroying;
    // A line breaker can close a run but not carry it on: kBusy tests the current cell, while
    // kEnds decides whether the next cell may follow it.
    constexpr unsigned kEnds = kBusy | BoardCell::kLineBreaker;
    Combine* group = nullptr;
    bool continuable = false;  // the cell before may be continued
    int previousColor = 0;
    int run = 0;
    for (int a = 0; a < length; ++a) {
        const BoardCell& cell = first[static_cast<std::size_t>(a) * stride];
        const unsigned state = cell.state;  // 0 without an item
        bool continues = continuable & ((state & kBusy) == BoardCell::kCombinable) &
                         (cell.color == previousColor);
        if (cell.borders != 0 && continues) {
            // The index a - 1 is valid here, since continuable starts false and so the first cell
            // of a line cannot continue anything.
            const Blocks::Square* before = first[static_cast<std::size_t>(a - 1) * stride].square;
            continues = (kVertical ? cell.square->GetNeighborTop()
                                   : cell.square->GetNeighborLeft()) == before;
        }
        // Multiplying by 0 or 1 restarts or extends the run without a branch. Colours 2, 2, 2, 2,
        // 5 give runs 1, 2, 3, 4, 1.
        run = run * static_cast<int>(continues) + 1;
        continuable = (state & kEnds) == BoardCell::kCombinable;
        previousColor = cell.color;
        if (run < 3) [[likely]]
            continue;
        if (run == 3) {
            // The two earlier cells are added here and the current one after this block. With the
            // third match at a = 2, cells 0 and 1 go in first, then 2, and a fourth match adds
            // only cell 3.
            group = NewCombine();
            for (int m = a - 2; m < a; ++m)
                AddToGroup(*group, first[static_cast<std::size_t>(m) * stride], line, m);
            match3Combines.push_back(group);
        }
        AddToGroup(*group, cell, line, a);
    }
}

// An item on its own square is where the cell is; another (one between squares) is where its
// own square says.
void CombineManager::AddToGroup(Combine& group, const Level::BoardCell& cell, int line, int at) {
    // Positions are (column, row), so in the vertical pass the fixed line is x and in the
    // horizontal pass it is y.
    const Level::IntVector2 position = !cell.OnItsSquare() ? MatchRules::PositionOf(*cell.item)
                                       : vChecking         ? Level::IntVector2{line, at}
                                                           : Level::IntVector2{at, line};
    group.AddingItem(cell.item, cell.color, position);
    // One member off its own square turns cell lookup off for the rest of the scan. Only the
    // vertical pass records cells, so a horizontal group that looks up its own cells finds the
    // column run crossing it, or nothing.
    byCell_ = byCell_ && cell.OnItsSquare();
    if (vChecking && byCell_)
        cellGroups_[static_cast<std::size_t>(position.y * maxCols + position.x)] = {&group,
                                                                                    cellStamp_};
}

// Gives the group currently registered for member i, by cell or by item depending on byCell_. An
// entry with an older stamp comes from an earlier scan and counts as empty, which spares clearing
// the whole table for each scan.
Combine* CombineManager::GroupOf(CombineMap& d, const Combine& g, std::size_t i) const {
    if (!byCell_) return d.Find(g.items[i]);
    const Level::IntVector2 p = g.positions[i];
    const CellGroup& entry = cellGroups_[static_cast<std::size_t>(p.y * maxCols + p.x)];
    return entry.stamp == cellStamp_ ? entry.group : nullptr;
}

// Must write to the same store that GroupOf reads, or a later crossing would still find the group
// from before the merge.
void CombineManager::SetGroup(CombineMap& d, const Combine& g, std::size_t i, Combine* group) {
    if (!byCell_) {
        d.Set(g.items[i], group);
        return;
    }
    const Level::IntVector2 p = g.positions[i];
    cellGroups_[static_cast<std::size_t>(p.y * maxCols + p.x)] = {group, cellStamp_};
}

// Returns a reference to result_, so the list and its groups are overwritten by the next call. The
// horizontal pass has to come first, as its groups then stand at the front of match3Combines and
// the vertical ones start at a known index.
const std::vector<Combine*>& CombineManager::Scan(FieldBoard& field,
                                                  std::vector<Combine>* allFoundCombines) {
    maxCols = std::max(field.fieldData.maxCols, 0);
    maxRows = std::max(field.fieldData.maxRows, 0);
    match3Combines.clear();
    dic.Clear();
    used_ = 0;

    const std::vector<Level::BoardCell>& board = field.Cells();
    const std::size_t n = static_cast<std::size_t>(maxCols) * static_cast<std::size_t>(maxRows);
    // The passes read the colour and state copies in the cells, not the items, so stale cells
    // would give wrong runs.
    assert(field.CellsMatchItems());
    const Level::BoardCell* cells = board.data();
    if (board.size() < n) {  // a field whose cells were never built: the missing ones are empty
        padded_.assign(board.begin(), board.end());
        padded_.resize(n);
        cells = padded_.data();
    }

    // A field of another size needs a new table, since the index y * maxCols + x depends on the
    // width.
    if (cellGroups_.size() != n) cellGroups_.assign(n, {});
    if (++cellStamp_ == 0) {  // wrapped: old entries could look current
        cellGroups_.assign(n, {});
        cellStamp_ = 1;
    }
    byCell_ = true;

    const auto cols = static_cast<std::size_t>(maxCols);
    vChecking = false;
    for (int row = 0; row < maxRows; ++row)
        ScanLine<false>(cells + static_cast<std::size_t>(row) * cols, 1, row, maxCols);
    const std::size_t vertical = match3Combines.size();
    vChecking = true;
    for (int col = 0; col < maxCols; ++col)
        ScanLine<true>(cells + col, cols, col, maxRows);
    // An item off its own square may sit in more than one cell: the groups are then told by
    // item, entered as the vertical pass met them.
    if (!byCell_)
        for (std::size_t g = vertical; g < match3Combines.size(); ++g)
            for (const Item* m : match3Combines[g]->items)
                dic.Set(m, match3Combines[g]);

    // Copied before CheckCombines, which trims members and sets nextType on these same groups; the
    // caller gets the runs as they were found.
    if (allFoundCombines) *allFoundCombines = Copies(match3Combines);
    return CheckCombines(dic, match3Combines);
}

// The item type is accepted and has no effect on the result.
std::vector<Combine> CombineManager::GetCombines(FieldBoard& field,
                                                 std::vector<Combine>& allFoundCombines,
                                                 ItemsTypes) {
    return Copies(Scan(field, &allFoundCombines));
}

std::vector<Combine> CombineManager::GetCombines(FieldBoard& field, ItemsTypes) {
    return Copies(Scan(field));
}

// The decided groups come first and the plain runs after them, so an item usually appears in more
// than one match. A crossing without a bonus leaves an empty group in the scan's result, hence the
// check.
std::vector<Items::ItemMatch> CombineManager::GetCombines(FieldBoard& field) {
    std::vector<Combine> lines;
    std::vector<Items::ItemMatch> matches;
    for (const Combine* g : Scan(field, &lines))
        if (!g->items.empty()) matches.push_back(ToItemMatch(*g));
    for (const Combine& line : lines)
        matches.push_back(ToItemMatch(line));
    return matches;
}

// The -1 takes out the line both groups share: a row of 3 (3 by 1) crossing a column of 4 (1 by 4)
// gives 3 by 4. The crossing item is listed twice. Both lines keep all their members when a bonus
// forms, whatever cells the pattern matched.
Combine* CombineManager::MergeCombines(Combine& g, Combine& o) {
    Combine* merged = NewCombine();
    merged->hCount = g.hCount + o.hCount - 1;
    merged->vCount = g.vCount + o.vCount - 1;
    merged->color = g.color;
    merged->addingItem = o.addingItem;
    merged->AppendMembers(g);
    merged->AppendMembers(o);
    const ItemsTypes type = SetNextItemType(*merged, found_);
    if (type == ItemsTypes::NONE) {
        // Clearing also zeroes the counts, so a further line crossing these cells fails the size
        // test in CheckCombines and is not merged with this group.
        merged->Clear();  // a crossing that makes no pattern forms and destroys nothing
        return merged;
    }
    merged->nextType = type;
    return merged;
}

// Also fills foundPositions_ in the order of foundItems. The next call overwrites both, so a
// caller that wants them must copy them first.
ItemsTypes CombineManager::SetNextItemType(const Combine& combine, std::vector<Item*>& foundItems) {
    return bonusItemCombiner.GetBonusCombine(combine, foundItems, foundPositions_);
}

// Works in two stages. First, crossing groups are merged and both originals are marked, which
// keeps them out of the second stage. Then the groups left over are judged alone: a bonus shape
// keeps its matched cells, and anything else is cut to its longest line if it is at least three
// long. A single group skips the merging.
const std::vector<Combine*>& CombineManager::CheckCombines(
    CombineMap& d, std::span<Combine* const> foundCombines) {
    result_.clear();
    for (Combine* g : foundCombines)
        MarksOf(g) = 0;
    if (foundCombines.size() >= 2) {
        for (Combine* g : foundCombines) {
            // The mark is tested again at each step, so a group stops at its first merge; further
            // crossings are found by the other lines.
            for (std::size_t i = 0; i < g->items.size() && !IsMergedAway(g); ++i) {
                Combine* o = GroupOf(d, *g, i);
                if (!o || o == g || IsMergedAway(o)) continue;
                if (!(o->hCount > 2 || o->vCount > 2)) continue;
                MarksOf(o) |= kMergedAway;
                MarksOf(g) |= kMergedAway;
                Combine* merged = MergeCombines(*g, *o);
                result_.push_back(merged);
                MarksOf(merged) |= kInResult;
                // Both lines now point to the merged group. If rows R1 and R2 cross column C, R1
                // merges with C first, and R2 then finds that result at its crossing cell and
                // merges with all of it.
                for (std::size_t m = 0; m < g->items.size(); ++m)
                    SetGroup(d, *g, m, merged);
                for (std::size_t m = 0; m < o->items.size(); ++m)
                    SetGroup(d, *o, m, merged);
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
            // Members outside the matched pattern drop out here, and the positions are replaced
            // along with them to keep the two lists parallel.
            g->items.assign(found_.begin(), found_.end());
            g->positions.assign(foundPositions_.begin(), foundPositions_.end());
            g->nextType = type;
            result_.push_back(g);
            MarksOf(g) |= kInResult;
            continue;
        }
        if (!(g->hCount > 2 || g->vCount >= 3)) continue;
        // The larger count names the direction: a region with hCount 4 and vCount 2 keeps its
        // fullest row.
        if (g->hCount != g->vCount) {
            g->KeepLongestLine(g->hCount > g->vCount);
        } else {
            // KeepLongestLine discards members for good, so a copy is kept to restart from the
            // columns when no row holds three.
            keep_.Clear();
            keep_.AppendMembers(*g);
            g->KeepLongestLine(true);
            if (g->items.size() <= 2) {
                g->items.assign(keep_.items.begin(), keep_.items.end());
                g->positions.assign(keep_.positions.begin(), keep_.positions.end());
                g->KeepLongestLine(false);
            }
        }
        if (g->items.size() <= 2) return result_;
        result_.push_back(g);
        MarksOf(g) |= kInResult;
    }
    return result_;
}

// Turns the scan's groups into plain item lists and, when asked, marks one member of each bonus
// group with the bonus it is to become. A merged group's crossing item can appear twice in its
// list.
std::vector<std::vector<Item*>> CombineManager::GetCombinedItems(FieldBoard& field,
                                                                 bool setNextItemType) {
    std::vector<std::vector<Item*>> lists;
    for (Combine* g : Scan(field)) {
        if (g->items.empty()) continue;
        if (setNextItemType && g->nextType != ItemsTypes::NONE) {
            // The empty groups were skipped above, so there is at least one index to draw. This
            // choice stands unless a moved item qualifies below.
            Item* chosen = g->items[static_cast<std::size_t>(
                Platform::Random::Range(0, static_cast<int>(g->items.size())))];
            // The bonus should appear where the player moved. If a red item was dragged onto a
            // blue one and the blue group formed, the colours differ and the switched item is
            // tried instead. Either one must be a member to replace the random choice.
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

// Reuses the pool from the start, so groups from an earlier Scan are no longer valid after this
// call. An item without a square leaves the region empty, and the result is then empty too.
const std::vector<Combine*>& CombineManager::CombinesAround(Item& item) {
    region_.clear();
    if (const Square* square = item.square.Get())
        MatchRegions::FindMatchesAround(*square, FindSeparating::NONE, 3, nullptr,
                                        hooks.OnlyFalling(), region_, visited_);
    dic.Clear();
    // The members come from a region search and were not entered in the cell table, so lookups
    // must go by item.
    byCell_ = false;
    used_ = 0;
    Combine* group = NewCombine();
    // The region has no line order, so the counts must come from the recount that ConvertToCombine
    // does at the end.
    group->ConvertToCombine(region_);
    for (const Item* m : group->items)
        dic.Set(m, group);
    Combine* const one[] = {group};
    return CheckCombines(dic, one);
}

std::vector<Combine> CombineManager::GetCombinesAround(Item& item) {
    return Copies(CombinesAround(item));
}

// Carries over members, colour and bonus; positions and line counts stay behind.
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

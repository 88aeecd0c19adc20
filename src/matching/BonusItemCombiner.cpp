/*
 * Decides which bonus item a group of matched items forms. The patterns are cropped to their
 * filled cells, turned and sorted by priority once; a combine is then reduced to a bit mask of its
 * cells in a 5 x 5 window, and the first pattern that fits the mask wins. Decide runs this path:
 * ConvertCombine fills window_, DecideShape tests the patterns, and the winning cells are turned
 * back into items through window_.refs. Decisions are cached by mask and hold cells instead of
 * items, so a shape met elsewhere on the board reuses them. The scratch members shape_, matched_
 * and window_ are overwritten by later calls, so calls must not overlap.
 */
#include "matching/BonusItemCombiner.h"

#include <algorithm>
#include <array>
#include <limits>

#include "board/Item.h"
#include "matching/Combine.h"
#include "matching/MatchRules.h"
#include "platform/core/Log.h"
#include "platform/storage/Resources.h"

namespace Toffola::Scripts::System::Combiner {

using Items::Item;
using Items::ItemsTypes;
using Level::IntVector2;

namespace {

constexpr int kSize = ItemTemplates::kSize;

// Returns the grid position of the cropped box's first cell.
IntVector2 SimplifyInto(const ItemTemplates& grid, Matrix& out) {
    // maxC and maxR stay -1 when no cell is filled; the box is then 0 x 0 and the returned corner
    // (0, 0).
    int minC = kSize, minR = kSize, maxC = -1, maxR = -1;
    for (const auto& cell : grid.items) {
        if (!cell.item) continue;
        minC = std::min(minC, cell.position.x);
        minR = std::min(minR, cell.position.y);
        maxC = std::max(maxC, cell.position.x);
        maxR = std::max(maxR, cell.position.y);
    }
    out.matrix.clear();
    out.width = maxC < 0 ? 0 : maxC - minC + 1;
    out.height = maxR < 0 ? 0 : maxR - minR + 1;
    for (int r = 0; r < out.height; ++r)
        for (int c = 0; c < out.width; ++c) {
            // Unfilled cells inside the box are copied too, because Matrix::At needs a full width
            // x height block. The position is rewritten to count from the box's corner.
            ItemTemplate cell = grid.items[static_cast<std::size_t>((minR + r) * kSize + minC + c)];
            cell.position = {c, r};
            out.matrix.push_back(cell);
        }
    // Has to come after the size and the cells are set, since the base node is worked out from
    // them.
    out.nodeItem = BonusItemCombiner::GetBaseNode(out);
    return {maxC < 0 ? 0 : minC, maxR < 0 ? 0 : minR};
}

// The shape's cell at `p`, or null outside its box.
const ItemTemplate* CellAt(const Matrix& m, IntVector2 p) {
    if (p.x < 0 || p.y < 0 || p.x >= m.width || p.y >= m.height) return nullptr;
    return &m.At(p.x, p.y);
}

// Every filled pattern cell, moved by `offset`, lies on a filled shape cell.
bool Fits(const Matrix& shape, const Matrix& pattern, IntVector2 offset) {
    for (const auto& cell : pattern.matrix) {
        if (!cell.item) continue;
        const ItemTemplate* s = CellAt(shape, cell.position + offset);
        if (!s || !s->item) return false;
    }
    return true;
}

// Walks the shape, not the pattern, so the cells come out in the shape's row order with its
// positions. Shape cells the pattern does not cover are left out: a tail on a matched square is
// not collected.
void CollectFit(const Matrix& shape, const Matrix& pattern, IntVector2 offset,
                std::vector<ItemTemplate>& found) {
    found.clear();
    for (const auto& cell : shape.matrix) {
        if (!cell.item) continue;
        const ItemTemplate* p = CellAt(pattern, cell.position + -offset);
        if (p && p->item) found.push_back(cell);
    }
}

// The run must come from this same shape and direction, as the cells are read without a bounds
// test.
void CollectRun(const Matrix& shape, const BonusItemCombiner::Run& run, bool horizontal,
                std::vector<ItemTemplate>& found) {
    found.clear();
    for (int i = 0; i < run.length; ++i) {
        const IntVector2 p = horizontal ? IntVector2{run.start.x + i, run.start.y}
                                        : IntVector2{run.start.x, run.start.y + i};
        found.push_back(shape.At(p.x, p.y));
    }
}

std::string Picture(const Matrix& m, IntVector2 offset = {}) {
    std::string text;
    for (int r = 0; r < m.height; ++r) {
        for (int c = 0; c < m.width; ++c)
            text += m.At(c, r).item ? 'X' : '.';
        text += '\n';
    }
    return text + "at (" + std::to_string(offset.x) + ", " + std::to_string(offset.y) + ")";
}

// The first path that exists decides. If its record lacks the boolean the answer is false, and the
// second path is not tried.
bool LoadShowLogSetting() {
    for (const char* path : {"Scriptable/DebugSettings", "Settings/DebugSettings"}) {
        if (!Platform::Resources::Exists(path)) continue;
        auto record = Platform::Resources::LoadJson(path);
        if (record && record->is_object() && record->contains("BonusCombinesShowLog") &&
            (*record)["BonusCombinesShowLog"].is_boolean())
            return (*record)["BonusCombinesShowLog"].get<bool>();
        return false;
    }
    return false;
}

}  // namespace

BonusItemCombiner::BonusItemCombiner() : BonusItemCombiner(ItemCombineBehaviour::LoadAll()) {
    bonusCombinesShowLog = LoadShowLogSetting();
}

// A cropped shape has at most 25 cells, so the reserved scratch lists need not grow during a
// search.
BonusItemCombiner::BonusItemCombiner(std::vector<ItemCombineBehaviour> behaviours)
    : sources_(std::move(behaviours)) {
    shape_.matrix.reserve(kSize * kSize);
    matched_.reserve(kSize * kSize);
    FillPatterns();
}

// Must run again after any change to sources_. It also drops the cached decisions, which hold for
// the old patterns only. The sort is stable: among equal priorities the order of sources_ decides
// which pattern is tried first.
void BonusItemCombiner::FillPatterns() {
    std::vector<const ItemCombineBehaviour*> usable;
    for (const auto& b : sources_)
        if (b.IsUsable()) usable.push_back(&b);
    bonusCombineListCount = static_cast<int>(usable.size());
    std::stable_sort(usable.begin(), usable.end(),
                     [](const auto* a, const auto* b) { return a->priority < b->priority; });

    bonusCombinesPatterns.clear();
    decisions_.clear();
    for (std::size_t i = 0; i < usable.size(); ++i) {
        const auto* b = usable[i];
        // Of several behaviours with the same priority and type, only the first adds its patterns.
        const bool firstOfGroup =
            std::none_of(usable.begin(), usable.begin() + static_cast<long>(i), [&](const auto* o) {
                return o->priority == b->priority && o->itemType == b->itemType;
            });
        if (!firstOfGroup) continue;
        for (const auto& pattern : b->matrix) {
            TypeMatrix entry{b->itemType, {}};
            // Striped types get turns 0 and 2 only, so a horizontal line pattern is not turned
            // into a vertical one; the others get all four turns.
            const int step = IsStriped(b->itemType) ? 2 : 1;
            for (int turns = 0; turns < 4; turns += step) {
                Matrix m;
                SimplifyInto(Rotate(pattern, turns), m);
                entry.matrices.push_back(std::move(m));
            }
            bonusCombinesPatterns.push_back(std::move(entry));
        }
    }
    bonusCombineListCount = static_cast<int>(bonusCombinesPatterns.size());
    // With no patterns at all this stays at the maximum, and Decide then returns NONE early for
    // every combine unless logging is on.
    fewestCells_ = std::numeric_limits<std::size_t>::max();
    for (const auto& entry : bonusCombinesPatterns)
        for (const auto& m : entry.matrices)
            fewestCells_ = std::min<std::size_t>(
                fewestCells_, static_cast<std::size_t>(std::count_if(
                                  m.matrix.begin(), m.matrix.end(),
                                  [](const ItemTemplate& cell) { return cell.item; })));
}

// One turn takes (x, y) to (4 - y, x), so the corner (0, 0) goes to (4, 0) and then to (4, 4). The
// double modulo makes negative turns count backwards: -1 becomes 3.
ItemTemplates BonusItemCombiner::Rotate(const ItemTemplates& grid, int quarterTurns) {
    ItemTemplates out;
    for (const auto& cell : grid.items) {
        // Quarter turns about (2, 2) land on whole cells, so no rounding is needed.
        IntVector2 p = cell.position;
        for (int t = 0; t < ((quarterTurns % 4) + 4) % 4; ++t)
            p = {kSize - 1 - p.y, p.x};
        out.items[static_cast<std::size_t>(p.y * kSize + p.x)].item = cell.item;
    }
    return out;
}

Matrix BonusItemCombiner::SimplifyArray(const ItemTemplates& grid) {
    Matrix m;
    SimplifyInto(grid, m);
    return m;
}

// A segment is the filled cells of one row (column) when they are contiguous; every filled
// cell scores the lengths of the segments it lies in. Ties go to the cell met first listing the
// row segments top to bottom, left to right, then the column segments. So an L, T or cross
// yields the cell where its lines meet, a straight line its first cell.
IntVector2 BonusItemCombiner::GetBaseNode(const Matrix& cells) {
    // Example: an L with column 0 and row 2 filled in a 3 x 3 box has row lengths 1, 1, 3 and
    // column lengths 3, 1, 1. The corner (0, 2) scores 3 + 3 = 6, the cell (0, 0) only 1 + 3 = 4,
    // so the corner is the base node.
    std::array<int, kSize> rowSeg{};
    std::array<int, kSize> colSeg{};
    // Length of the line's filled cells, or 0 when there are none or a gap splits them: cells 0
    // and 2 give a span of 3 for a count of 2.
    auto segment = [&](bool row, int line) {
        int first = -1, last = -1, count = 0;
        const int along = row ? cells.width : cells.height;
        for (int a = 0; a < along; ++a) {
            if (!(row ? cells.At(a, line) : cells.At(line, a)).item) continue;
            if (first < 0) first = a;
            last = a;
            ++count;
        }
        return count > 0 && last - first + 1 == count ? count : 0;
    };
    for (int r = 0; r < cells.height && r < kSize; ++r)
        rowSeg[static_cast<std::size_t>(r)] = segment(true, r);
    for (int c = 0; c < cells.width && c < kSize; ++c)
        colSeg[static_cast<std::size_t>(c)] = segment(false, c);

    auto score = [&](int c, int r) {
        return rowSeg[static_cast<std::size_t>(r)] + colSeg[static_cast<std::size_t>(c)];
    };
    IntVector2 best{-1, -1};
    int bestScore = 0;
    // The strict comparison is what gives a tie to the cell met first.
    auto consider = [&](int c, int r) {
        if (cells.At(c, r).item && score(c, r) > bestScore) {
            bestScore = score(c, r);
            best = {c, r};
        }
    };
    for (int r = 0; r < cells.height; ++r)
        if (rowSeg[static_cast<std::size_t>(r)] > 0)
            for (int c = 0; c < cells.width; ++c)
                consider(c, r);
    // This second pass reaches cells whose row has a gap but whose column has none; the row pass
    // skipped them.
    for (int c = 0; c < cells.width; ++c)
        if (colSeg[static_cast<std::size_t>(c)] > 0)
            for (int r = 0; r < cells.height; ++r)
                consider(c, r);
    if (best.x >= 0) return best;
    for (const auto& cell : cells.matrix)  // no contiguous line at all: the first filled cell
        if (cell.item) return cell.position;
    return {0, 0};
}

// Finds the longest unbroken line of filled cells. For cells 0, 1, 3, 4, 5 the step from 1 to 3
// starts a new run, which wins with length 3. Equal lengths keep the earlier run, and a shape
// without filled cells gives length 0.
BonusItemCombiner::Run BonusItemCombiner::LongestRun(const Matrix& shape, bool horizontal) {
    Run best;
    const int lines = horizontal ? shape.height : shape.width;
    const int along = horizontal ? shape.width : shape.height;
    for (int l = 0; l < lines; ++l) {
        Run run;
        int previous = std::numeric_limits<int>::min();
        for (int a = 0; a < along; ++a) {
            const IntVector2 p = horizontal ? IntVector2{a, l} : IntVector2{l, a};
            if (!shape.At(p.x, p.y).item) continue;
            // The length test has to come first: before the first filled cell, previous is the
            // smallest int and the subtraction would overflow.
            if (run.length == 0 || a - previous > 1) run = {p, 0};
            ++run.length;
            previous = a;
            if (run.length > best.length) best = run;
        }
    }
    return best;
}

// Works out a direction's longest run on first request and marks it in known. DecideShape hands
// one Runs to all patterns, so each direction is scanned at most once per shape.
const BonusItemCombiner::Run& BonusItemCombiner::Runs::Of(bool horizontal) {
    const int bit = horizontal ? 1 : 2;
    Run& run = runs[horizontal ? 0 : 1];
    if (!(known & bit)) {
        run = LongestRun(shape, horizontal);
        known |= bit;
    }
    return run;
}

bool BonusItemCombiner::CompareMatrix(const Matrix& compare, const Matrix& pattern,
                                      IntVector2 offset, std::vector<ItemTemplate>& foundItems) {
    Runs runs{compare};
    return Compare(compare, pattern, offset, foundItems, runs);
}

bool BonusItemCombiner::Compare(const Matrix& compare, const Matrix& pattern, IntVector2 offset,
                                std::vector<ItemTemplate>& foundItems, Runs& runs) {
    // True when the placed pattern reaches past column 0 and row 0. A 2 x 2 box at (0, 0) gives 1
    // and 1; a 4 x 1 line gives 3 and 0 and is handled as a straight run below.
    const bool twoDimensional =
        offset.x + pattern.width - 1 > 0 && offset.y + pattern.height - 1 > 0;
    if (twoDimensional) {
        // The pattern's box is that of its filled cells: a wider or taller one never fits.
        if (pattern.width > compare.width || pattern.height > compare.height) return false;
        if (Fits(compare, pattern, offset)) {
            CollectFit(compare, pattern, offset, foundItems);
            return true;
        }
        // The given offset was tried first; now each cell of the shape's box serves as the
        // pattern's corner, row by row. Negative offsets need no try, because both boxes are tight
        // and a fitting pattern cannot start outside the shape's.
        for (const auto& cell : compare.matrix) {
            if (Fits(compare, pattern, cell.position)) {
                CollectFit(compare, pattern, cell.position, foundItems);
                return true;
            }
        }
        return false;
    }
    const int nx = pattern.width;
    const int ny = pattern.height;
    // n equals nx only for a pattern one cell high, and ny only for one a cell wide, so a larger
    // box matches neither test. The whole run is collected, not just the pattern's length: a run
    // of 5 against a pattern of 4 yields 5 cells.
    const int n = nx * ny;
    bool matched = false;
    if (n == nx) {
        if (const Run& h = runs.Of(true); h.length >= nx) {
            CollectRun(compare, h, true, foundItems);
            matched = true;
        }
    }
    if (n == ny) {
        if (const Run& v = runs.Of(false); v.length >= ny) {
            CollectRun(compare, v, false, foundItems);
            matched = true;
        }
    }
    return matched;
}

// Needs a non-empty combine with a position for each item. Positions (3, 7), (4, 7), (5, 7) and
// (3, 8) give the origin (3, 7) and bits 0, 1, 2 and 5, so the mask is 39. When two members share
// a cell, the later one is kept.
void BonusItemCombiner::ConvertCombine(const Combine& combine) {
    int minC = std::numeric_limits<int>::max();
    int minR = std::numeric_limits<int>::max();
    for (const IntVector2 p : combine.positions) {
        minC = std::min(minC, p.x);
        minR = std::min(minR, p.y);
    }
    window_.mask = 0;
    window_.origin = {minC, minR};
    for (std::size_t i = 0; i < combine.items.size(); ++i) {
        const IntVector2 p = combine.positions[i];
        const int c = p.x - minC;
        const int r = p.y - minR;
        if (c >= kSize || r >= kSize) continue;  // outside the 5 x 5 window
        const int cell = r * kSize + c;
        window_.mask |= 1u << cell;
        // Old entries are not cleared; they do no harm because a decision names only cells whose
        // bit is set in the mask.
        window_.refs[static_cast<std::size_t>(cell)] = combine.items[i];
    }
}

BonusItemCombiner::Decision BonusItemCombiner::DecideShape(std::uint32_t mask) {
    ItemTemplates grid;
    for (int cell = 0; cell < kSize * kSize; ++cell)
        grid.items[static_cast<std::size_t>(cell)].item = (mask >> cell) & 1u;
    // The crop is not zero when the member that set the origin fell outside the window. With (0,
    // 5), (1, 0), (2, 0) and (3, 0) the first is dropped, the shape starts at column 1 and crop is
    // (1, 0).
    const IntVector2 crop = SimplifyInto(grid, shape_);
    Runs runs{shape_};
    Decision decision;
    // Entries are in priority order and the first fit returns, so a pattern further down is not
    // tried even if it would cover more cells.
    for (const auto& entry : bonusCombinesPatterns) {
        for (const auto& rotation : entry.matrices) {
            IntVector2 offset{0, 0};
            // Lines up the two base nodes for two-dimensional patterns. Straight ones must keep
            // (0, 0): a 4 x 1 line moved down by 2 would reach past row 0 and be taken for
            // two-dimensional in Compare.
            if (rotation.width > 1 && rotation.height > 1)
                offset = {shape_.nodeItem.x - rotation.nodeItem.x,
                          shape_.nodeItem.y - rotation.nodeItem.y};
            if (bonusCombinesShowLog)
                Platform::Log::Info("shape\n" + Picture(shape_) + "\npattern\n" +
                                    Picture(rotation, offset));
            if (!Compare(shape_, rotation, offset, matched_, runs)) continue;
            // The matched positions count from the cropped box. Adding crop gives window positions
            // again, and with them the index used by window_.refs.
            for (const auto& cell : matched_) {
                const IntVector2 at = cell.position + crop;
                decision.cells[decision.count++] = static_cast<std::uint8_t>(at.y * kSize + at.x);
            }
            if (bonusCombinesShowLog)
                Platform::Log::Info(std::string(Items::ItemsTypesNames.Name(entry.itemType)) +
                                    " detected");
            decision.type = entry.itemType;
            return decision;
        }
    }
    return decision;
}

ItemsTypes BonusItemCombiner::GetBonusCombine(const Combine& combine,
                                              std::vector<Item*>& foundItems, ItemsTypes) {
    return Decide(combine, foundItems, nullptr);
}

ItemsTypes BonusItemCombiner::GetBonusCombine(const Combine& combine,
                                              std::vector<Item*>& foundItems,
                                              std::vector<IntVector2>& foundPositions) {
    foundPositions.clear();
    return Decide(combine, foundItems, &foundPositions);
}

// Both overloads end here. The output list is cleared before any early return, so it is empty when
// a combine is rejected up front.
ItemsTypes BonusItemCombiner::Decide(const Combine& combine, std::vector<Item*>& foundItems,
                                     std::vector<IntVector2>* foundPositions) {
    foundItems.clear();
    // FillPatterns leaves both numbers equal, so this refills only after the list has shrunk or
    // the count was raised.
    if (static_cast<int>(bonusCombinesPatterns.size()) < bonusCombineListCount) FillPatterns();
    if (combine.items.empty()) return ItemsTypes::NONE;
    // A pattern only fits a shape with at least its number of cells (a straight one needs a
    // run as long as its box), and the shape has at most one cell per member.
    if (combine.items.size() < fewestCells_ && !bonusCombinesShowLog) return ItemsTypes::NONE;
    ConvertCombine(combine);
    // What a shape forms depends on its filled cells alone, so it is worked out once per shape
    // (every time while the trials are logged).
    Decision fresh;
    const Decision* decision = nullptr;
    if (!bonusCombinesShowLog) {
        auto known = decisions_.find(window_.mask);
        if (known != decisions_.end()) decision = &known->second;
    }
    // fresh lives until the function returns, so the pointer stays valid even when the full cache
    // takes no further entry.
    if (!decision) {
        fresh = DecideShape(window_.mask);
        decision = &fresh;
        if (!bonusCombinesShowLog && decisions_.size() < kMaxDecisions)
            decisions_.emplace(window_.mask, fresh);
    }
    // The items come from this call's window, even for a cached decision. Cell 7 is column 2, row
    // 1; with the origin (3, 7) its board position is (5, 8).
    for (int k = 0; k < decision->count; ++k) {
        const int cell = decision->cells[static_cast<std::size_t>(k)];
        foundItems.push_back(window_.refs[static_cast<std::size_t>(cell)]);
        if (foundPositions)
            foundPositions->push_back(window_.origin + IntVector2{cell % kSize, cell / kSize});
    }
    return decision->type;
}

// The lowest number among the type's usable behaviours, or 100 when it has none. The found flag
// lets a behaviour with a priority above 100 replace that default.
int BonusItemCombiner::PriorityOf(ItemsTypes type) const {
    int best = 100;
    bool found = false;
    for (const auto& b : sources_)
        if (b.itemType == type && b.IsUsable() && (!found || b.priority < best)) {
            best = b.priority;
            found = true;
        }
    return best;
}

}  // namespace Toffola::Scripts::System::Combiner

/*
 * Collects the members of a group and measures its shape. AddingItem keeps running counts that
 * suit a straight line added in order; a region gathered in arbitrary order needs CorrectCombine
 * afterwards, which ConvertToCombine takes care of. The vectors items and positions run in
 * parallel, so whatever changes one must change the other in the same way. KeepLongestLine then
 * cuts a group down to one row or column, leaving the counts as they were.
 */
#include "matching/Combine.h"

#include <algorithm>
#include <array>

#include "matching/MatchRules.h"

namespace Toffola::Scripts::System::Combiner {

using Items::Item;
using Level::IntVector2;

namespace {

// Members per line, indexed by column (or row); boards are at most this wide.
constexpr int kMaxLines = 64;

// Guards the fixed arrays below: a position outside 0 to 63 would index past them.
bool OnBoard(IntVector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < kMaxLines && p.y < kMaxLines;
}

}  // namespace

void Combine::AddingItem(Item* item) {
    AddingItem(item, MatchRules::ColorOf(*item), MatchRules::PositionOf(*item));
}

// Cells (3,2), (4,2), (5,2) give hCount 3 and vCount 1. Cells (3,2), (3,3), (3,4) give hCount 1
// and vCount 3: the first member counts as horizontal, and the later ones share its column. A
// repeated position changes neither count but is still listed.
void Combine::AddingItem(Item* item, int itemColor, IntVector2 pos) {
    addingItem = item;
    color = itemColor;
    const IntVector2 last = positions.empty() ? IntVector2{-1, -1} : positions.back();
    if (items.empty() || pos.x != last.x) {
        if (pos.y != latestItemPositionH.y && latestItemPositionH.y > -1) hCount = 0;
        ++hCount;
        latestItemPositionH = pos;
    } else if (pos.y != last.y) {
        if (pos.x != latestItemPositionV.x && latestItemPositionV.x > -1) vCount = 0;
        ++vCount;
        latestItemPositionV = pos;
    }
    // Counts the first member for the vertical line as well; without it a column of three would
    // count 2.
    if (hCount >= 1 && vCount == 0) vCount = 1;
    items.push_back(item);
    positions.push_back(pos);
}

// The counts and colour stay untouched, and an item in both groups ends up listed twice. The other
// group must not be this one, since a vector cannot insert its own range.
void Combine::AppendMembers(const Combine& other) {
    items.insert(items.end(), other.items.begin(), other.items.end());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
}

void Combine::CorrectCombine() {
    std::array<int, kMaxLines> perCol{};
    std::array<int, kMaxLines> perRow{};
    int cols = 0;
    int rows = 0;
    for (const IntVector2 p : positions) {
        if (!OnBoard(p)) continue;
        if (perCol[static_cast<std::size_t>(p.x)]++ == 0) ++cols;
        if (perRow[static_cast<std::size_t>(p.y)]++ == 0) ++rows;
    }
    hCount = cols;
    vCount = rows;
    // Equal spans say nothing about straight lines. The staircase (0,0), (1,0), (1,1), (2,1),
    // (2,2) spans 3 columns and 3 rows, yet no row or column holds more than 2, so both counts
    // become 2 and it does not pass for a line of three.
    if (cols == rows && cols > 0) {
        hCount = *std::max_element(perRow.begin(), perRow.end());
        vCount = *std::max_element(perCol.begin(), perCol.end());
    }
}

void Combine::ConvertToCombine(std::span<Item* const> list) {
    for (Item* item : list)
        AddingItem(item);
    CorrectCombine();
}

// The -1 positions mean that no line has begun, which AddingItem relies on to avoid a restart at
// the first member.
void Combine::Clear() {
    addingItem = nullptr;
    items.clear();
    positions.clear();
    vCount = 0;
    hCount = 0;
    latestItemPositionH = {-1, -1};
    latestItemPositionV = {-1, -1};
    color = 0;
    nextType = Items::ItemsTypes::NONE;
}

bool Combine::Contains(const Item* item) const {
    return std::find(items.begin(), items.end(), item) != items.end();
}

void Combine::KeepLongestLine(bool byRow) {
    // The winning line: most members, the earliest first member on ties.
    const auto lineAt = [&](std::size_t i) { return byRow ? positions[i].y : positions[i].x; };
    std::size_t i = 1;
    while (i < positions.size() && lineAt(i) == lineAt(0))
        ++i;
    if (i >= positions.size()) return;  // one line (or none): all are kept
    int best = -1;
    if (std::all_of(positions.begin(), positions.end(), OnBoard)) {
        std::array<int, kMaxLines> count{};
        int most = 0;
        for (std::size_t i = 0; i < positions.size(); ++i)
            most = std::max(most, ++count[static_cast<std::size_t>(lineAt(i))]);
        for (std::size_t i = 0; i < positions.size() && best < 0; ++i)
            if (count[static_cast<std::size_t>(lineAt(i))] == most) best = lineAt(i);
    } else {  // a member on no square: lines are counted member by member
        int bestCount = 0;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            int count = 0;
            for (std::size_t j = 0; j < positions.size(); ++j)
                count += lineAt(j) == lineAt(i) ? 1 : 0;
            if (count > bestCount) {
                bestCount = count;
                best = lineAt(i);
            }
        }
    }
    // Compacts in place: kept never passes i, so lineAt(i) still reads a position that has not
    // been overwritten.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (lineAt(i) == best) {
            items[kept] = items[i];
            positions[kept++] = positions[i];
        }
    items.resize(kept);
    positions.resize(kept);
}

}  // namespace Toffola::Scripts::System::Combiner

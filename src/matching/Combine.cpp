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

int LineOf(const Item* item, bool byRow) {
    IntVector2 p = MatchRules::PositionOf(*item);
    return byRow ? p.y : p.x;
}

}  // namespace

void Combine::AddingItem(Item* item) {
    AddingItem(item, MatchRules::ColorOf(*item), MatchRules::PositionOf(*item),
               items.empty() ? IntVector2{-1, -1} : MatchRules::PositionOf(*items.back()));
}

void Combine::AddingItem(Item* item, int itemColor, IntVector2 pos, IntVector2 lastPos) {
    addingItem = item;
    color = itemColor;
    const IntVector2 last = items.empty() ? IntVector2{-1, -1} : lastPos;
    if (items.empty() || pos.x != last.x) {
        if (pos.y != latestItemPositionH.y && latestItemPositionH.y > -1) hCount = 0;
        ++hCount;
        latestItemPositionH = pos;
    } else if (pos.y != last.y) {
        if (pos.x != latestItemPositionV.x && latestItemPositionV.x > -1) vCount = 0;
        ++vCount;
        latestItemPositionV = pos;
    }
    if (hCount >= 1 && vCount == 0) vCount = 1;
    items.push_back(item);
}

void Combine::CorrectCombine() {
    std::array<int, kMaxLines> perCol{};
    std::array<int, kMaxLines> perRow{};
    int cols = 0;
    int rows = 0;
    for (const Item* item : items) {
        IntVector2 p = MatchRules::PositionOf(*item);
        if (p.x < 0 || p.y < 0 || p.x >= kMaxLines || p.y >= kMaxLines) continue;
        if (perCol[static_cast<std::size_t>(p.x)]++ == 0) ++cols;
        if (perRow[static_cast<std::size_t>(p.y)]++ == 0) ++rows;
    }
    hCount = cols;
    vCount = rows;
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

void Combine::Clear() {
    addingItem = nullptr;
    items.clear();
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
    // The winning line: most members, the earliest first member on ties. The lines of the
    // first members are looked up once.
    std::array<int, 32> known{};
    for (std::size_t i = 0; i < items.size() && i < known.size(); ++i)
        known[i] = LineOf(items[i], byRow);
    const auto lineAt = [&](std::size_t i) {
        return i < known.size() ? known[i] : LineOf(items[i], byRow);
    };
    int best = -1;
    int bestCount = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int line = lineAt(i);
        int count = 0;
        for (std::size_t j = 0; j < items.size(); ++j)
            count += lineAt(j) == line ? 1 : 0;
        if (count > bestCount) {
            bestCount = count;
            best = line;
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (lineAt(i) == best) items[kept++] = items[i];
    items.resize(kept);
}

}  // namespace Toffola::Scripts::System::Combiner

/*
 * Finds straight runs of three or more items of one colour by stepping from square to square, and
 * gives the items of such runs new colours when a field starts. LineThrough does the walking:
 * GetMatchesAround calls it for one item's row and column, GetCombines for the first item of each
 * run on the field. DeleteMatches alternates scans and recolouring, one frame per pass, before it
 * shows the items.
 */
#include "board/ItemLineScan.h"

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/ItemLevel.h"
#include "board/Square.h"

namespace Toffola::Scripts::Items {

using Blocks::Square;

namespace {

constexpr int kMinLine = 3;
// Recolouring converges within a few passes; the bound only guards a field that cannot settle
// (fewer colours than a line needs).
constexpr int kMaxPasses = 100;

using Step = Square* (Square::*)(bool, bool) const;

bool Matches(const Item* it, int color) {
    return it && it->Combinable && !it->destroying && it->color == color;
}

// The line through `item` along `back`/`ahead`, or empty when it is shorter than a match.
ItemMatch LineThrough(Item& item, Step back, Step ahead) {
    Square* from = item.square.Get();
    ItemMatch line;
    if (!from || !Matches(&item, item.color)) return line;
    line.color = item.color;
    Square* s = from;
    // Goes back to the start of the run first, so the items are listed from left or top whichever
    // of them was given. Given the middle of three, s moves back one square and the loop below
    // collects all three.
    while (Square* n = (s->*back)(true, false)) {
        if (!Matches(n->Item(), item.color)) break;
        s = n;
    }
    for (; s && Matches(s->Item(), item.color); s = (s->*ahead)(true, false))
        line.items.emplace_back(s->Item());
    // A run of two comes back without items but with its colour set, so callers test `items`.
    if (static_cast<int>(line.items.size()) < kMinLine) line.items.clear();
    return line;
}

}  // namespace

std::vector<ItemMatch> ItemLineScan::GetMatchesAround(Item& item) {
    std::vector<ItemMatch> groups;
    for (auto dirs : {std::pair<Step, Step>{&Square::GetNeighborLeft, &Square::GetNeighborRight},
                      std::pair<Step, Step>{&Square::GetNeighborTop, &Square::GetNeighborBottom}})
        if (ItemMatch line = LineThrough(item, dirs.first, dirs.second); !line.items.empty())
            groups.push_back(std::move(line));
    return groups;
}

std::vector<ItemMatch> ItemLineScan::GetCombines(Level::FieldBoard& field) {
    std::vector<ItemMatch> groups;
    for (const auto& ref : field.squaresArray) {
        Square* s = ref.Get();
        Item* it = s ? s->Item() : nullptr;
        if (!it) continue;
        // Each line once: from its first square (left end, top end).
        const std::pair<Step, Step> axes[] = {
            {&Square::GetNeighborLeft, &Square::GetNeighborRight},
            {&Square::GetNeighborTop, &Square::GetNeighborBottom}};
        for (const auto& [back, ahead] : axes) {
            // In a row of four only the first item gets past this test, so the run is reported
            // once and not four times.
            Square* before = (s->*back)(true, false);
            if (before && Matches(before->Item(), it->color)) continue;
            if (ItemMatch line = LineThrough(*it, back, ahead); !line.items.empty())
                groups.push_back(std::move(line));
        }
    }
    return groups;
}

Platform::Routine ItemLineScan::DeleteMatches(Level::FieldBoard& field) {
    ItemLineScan scan;
    // Looked up again for each scan, because the level may change while the routine waits for a
    // frame.
    auto finder = [&scan]() -> ItemMatchFinder& {
        ItemMatchFinder* level = ItemLevel::THIS ? ItemLevel::THIS->MatchFinder() : nullptr;
        return level ? *level : scan;
    };
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        for (const auto& group : finder().GetCombines(field))
            for (const auto& ref : group.items)
                if (Item* it = ref.Get(); it && !it->tutorialItem) it->GenColor();
        // New colours can form new lines, so a second scan decides whether another pass is needed.
        const bool more = !finder().GetCombines(field).empty();
        co_await Platform::NextFrame{};
        if (!more) break;
    }
    for (Item* it : field.GetItems())
        it->HideSprites(false);
    Platform::WaitWhile anyFalling([&field] {
        for (Item* it : field.GetItems())
            if (it->falling) return true;
        return false;
    });
    co_await anyFalling;
    if (ItemLevel::THIS) ItemLevel::THIS->SetWaitForPopup();
}

}  // namespace Toffola::Scripts::Items

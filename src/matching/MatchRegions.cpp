/*
 * Finds connected regions of same-coloured items by flood fill. GetMatches walks the field and
 * calls FindMatchesAround on squares not yet counted; FindMoreMatches then spreads through
 * neighbours that CanJoin accepts. The field's countedSquares is the shared record that keeps a
 * region from being reported twice, so each scan begins by clearing it.
 */
#include "matching/MatchRegions.h"

#include <algorithm>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/Square.h"
#include "matching/MatchRules.h"

namespace Toffola::Scripts::System {

using Blocks::Square;
using Items::Item;

bool MatchRegions::CanJoin(const Item* item, int color, bool onlyFalling) {
    return item && !item->destroying && !item->falling && MatchRules::ColorOf(*item) == color &&
           !MatchRules::IsLineBreaker(*item) && item->Combinable &&
           (!onlyFalling || MatchRules::IsJustCreated(*item));
}

void MatchRegions::FindMoreMatches(const Square& square, int color,
                                   std::vector<const Square*>& countedSquares,
                                   FindSeparating separating, bool onlyFalling) {
    // Ends the recursion: without it two matching neighbours would call each other forever.
    if (std::find(countedSquares.begin(), countedSquares.end(), &square) != countedSquares.end())
        return;
    if (!CanJoin(square.Item(), color, onlyFalling)) return;
    countedSquares.push_back(&square);
    for (const Square* next : {square.GetNeighborTop(), square.GetNeighborBottom(),
                               square.GetNeighborLeft(), square.GetNeighborRight()})
        if (next) FindMoreMatches(*next, color, countedSquares, separating, onlyFalling);
}

void MatchRegions::FindMatchesAround(const Square& square, FindSeparating separating, int matches,
                                     CountedSquares* countedSquaresGlobal, bool onlyFalling,
                                     std::vector<Item*>& region,
                                     std::vector<const Square*>& visited) {
    region.clear();
    visited.clear();
    const Item* start = square.Item();
    // A combinable start may still fail CanJoin, for example while falling; `visited` then stays
    // empty.
    if (!start || !start->Combinable) return;
    FindMoreMatches(square, MatchRules::ColorOf(*start), visited, separating, onlyFalling);
    // Recorded before the size test, so small regions count as well: with `matches` 3, a pair is
    // searched from its first square and skipped at its second.
    if (countedSquaresGlobal) countedSquaresGlobal->insert(visited.begin(), visited.end());
    if (static_cast<int>(visited.size()) < matches) return;
    for (const Square* s : visited)
        region.push_back(s->Item());  // one square holds one item: the items are distinct
}

std::vector<std::vector<Item*>> MatchRegions::GetMatches(Level::FieldBoard& field,
                                                         FindSeparating separating, int matches,
                                                         bool onlyFalling) {
    std::vector<std::vector<Item*>> regions;
    std::vector<Item*> region;
    std::vector<const Square*> visited;
    field.countedSquares.clear();
    for (int col = 0; col < field.fieldData.maxCols; ++col)
        for (int row = 0; row < field.fieldData.maxRows; ++row) {
            const Square* s = field.GetSquare(col, row);
            if (!s || field.countedSquares.contains(s)) continue;
            FindMatchesAround(*s, separating, matches, &field.countedSquares, onlyFalling, region,
                              visited);
            // The empty test matters when `matches` is 0 or less, as the size test alone would
            // then accept an empty region.
            if (!region.empty() && static_cast<int>(region.size()) >= matches)
                regions.push_back(region);
        }
    return regions;
}

}  // namespace Toffola::Scripts::System

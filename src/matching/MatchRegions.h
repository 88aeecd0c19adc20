#pragma once

#include <unordered_set>
#include <vector>

#include "board/FindSeparating.h"

namespace Toffola::Scripts::Items {
class Item;
}
namespace Toffola::Scripts::Blocks {
class Square;
}
namespace Toffola::Scripts::Level {
class FieldBoard;
}

namespace Toffola::Scripts::System {

// The connected regions of like items: the square's region search (FindMatchesAround with its
// step FindMoreMatches) and the field's (GetMatches). `separating` is accepted for the callers'
// sake; the search always follows all four directions.
class MatchRegions {
  public:
    using CountedSquares = std::unordered_set<const Blocks::Square*>;

    // Into `region`: the distinct items of the region of `square`'s item colour, or nothing when
    // it has fewer than `matches` items or the square has no combinable item. The region's
    // squares are recorded in `countedSquaresGlobal` when given. With `onlyFalling` only items
    // entering the field join. `visited` is the caller's scratch list (cleared here).
    static void FindMatchesAround(const Blocks::Square& square, FindSeparating separating,
                                  int matches, CountedSquares* countedSquaresGlobal,
                                  bool onlyFalling, std::vector<Items::Item*>& region,
                                  std::vector<const Blocks::Square*>& visited);

    // The recursive step: `square` joins when its item may, then its upper, lower, left and
    // right neighbours (borders respected) are tried in that order.
    static void FindMoreMatches(const Blocks::Square& square, int color,
                                std::vector<const Blocks::Square*>& countedSquares,
                                FindSeparating separating, bool onlyFalling);

    // Every region of at least `matches` like items on the field, each once; visits squares
    // column by column and keeps its working set in the field's countedSquares.
    static std::vector<std::vector<Items::Item*>> GetMatches(Level::FieldBoard& field,
                                                             FindSeparating separating, int matches,
                                                             bool onlyFalling = false);

    // The item of `square` may join a region of colour `color`.
    static bool CanJoin(const Items::Item* item, int color, bool onlyFalling);
};

}  // namespace Toffola::Scripts::System

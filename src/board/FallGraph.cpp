/*
 * Works out how items fall through a field from its cell records, using indexes instead of
 * objects. Build runs the steps in a fixed order, since each reads what earlier ones stored: walls
 * and teleports, then the next and previous links, then the search for circles, and last the enter
 * points and sequences. The last two follow links until they end, so they run only on a graph
 * without circles.
 */
#include "board/FallGraph.h"

#include <algorithm>

namespace Toffola::Scripts::Level {

namespace {

// Directions have y pointing up while rows count downwards, so a step Down is y - 1 but row + 1.
constexpr IntVector2 kDown{0, -1};
constexpr IntVector2 kUp{0, 1};
constexpr IntVector2 kLeft{-1, 0};
constexpr IntVector2 kRight{1, 0};

}  // namespace

// A diagonal or zero direction gives 0, which SetNextAndPrevious reads as "leads nowhere".
std::uint8_t FallGraph::SideOf(IntVector2 d) {
    if (d == kDown) return Down;
    if (d == kUp) return Up;
    if (d == kLeft) return Left;
    if (d == kRight) return Right;
    return 0;
}

// Looking at this cell's own bits is enough, because SetBorders marks a wall on both cells that
// share it.
int FallGraph::Neighbor(int index, Side side, bool considerRestrictions) const {
    if (considerRestrictions && (restrictions[static_cast<std::size_t>(index)] & side)) return -1;
    int r = Row(index);
    int c = Col(index);
    switch (side) {
        case Down:
            ++r;
            break;
        case Up:
            --r;
            break;
        case Left:
            --c;
            break;
        case Right:
            ++c;
            break;
    }
    if (r < 0 || c < 0 || r >= rows || c >= cols) return -1;
    return Index(r, c);
}

FallGraph FallGraph::Build(const FieldData& field) {
    FallGraph g;
    g.rows = std::max(field.maxRows, 0);
    g.cols = std::max(field.maxCols, 0);
    auto n = static_cast<std::size_t>(g.rows) * static_cast<std::size_t>(g.cols);
    // With rows and cols at 0 the loops below do nothing, so a record list that is too short is
    // never indexed. A list that is too long passes, and its extra records are ignored.
    if (field.levelSquares.size() < n) n = 0, g.rows = g.cols = 0;  // malformed: empty graph
    g.hole.assign(n, 0);
    g.isEnterPoint.assign(n, 0);
    g.restrictions.assign(n, 0);
    g.teleportDestination.assign(n, -1);
    g.teleportOrigin.assign(n, -1);
    g.next.assign(n, -1);
    g.previous.assign(n, -1);
    g.enterSquare.assign(n, -1);
    g.sequenceOf.assign(n, -1);
    g.orderInSequence.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        g.hole[i] = field.levelSquares[i].block == SquareTypes::NONE;
        g.isEnterPoint[i] = field.levelSquares[i].enterSquare;
    }
    // Walls come before the links because SetNextAndPrevious does not step across them, and
    // teleports come before because they take precedence over a cell's direction.
    g.SetBorders(field);
    g.LinkTeleports(field);
    g.SetNextAndPrevious(field);
    g.circularCell = g.FindCircle(g.next);
    // The previous links can hold a circle that the next links lack. A teleporting cell has its
    // destination as next, yet its direction still makes it the previous of the neighbour it
    // points at.
    if (g.circularCell < 0) g.circularCell = g.FindCircle(g.previous);
    if (g.circularCell >= 0) return g;
    for (std::size_t i = 0; i < n; ++i)
        g.enterSquare[i] = g.EnterPointOf(static_cast<int>(i));
    g.SetSequences();
    return g;
}

// Two open cells side by side whose fall directions cancel out get a wall between them.
void FallGraph::SetBorders(const FieldData& field) {
    const auto& cells = field.levelSquares;
    for (int i = 0; i < rows * cols; ++i) {
        auto ui = static_cast<std::size_t>(i);
        if (hole[ui]) continue;
        // Looking right and down meets each pair of neighbours once; the wall is then written to
        // both cells.
        for (Side side : {Right, Down}) {
            int nb = Neighbor(i, side, false);
            if (nb < 0 || hole[static_cast<std::size_t>(nb)]) continue;
            // The sum is zero for Left beside Right, and also for Up beside Down in one row, so
            // the two cells need not face each other to be walled off.
            if (cells[ui].direction + cells[static_cast<std::size_t>(nb)].direction ==
                IntVector2{0, 0}) {
                restrictions[ui] |= side;
                restrictions[static_cast<std::size_t>(nb)] |= (side == Right ? Left : Up);
            }
        }
    }
}

void FallGraph::LinkTeleports(const FieldData& field) {
    for (int i = 0; i < rows * cols; ++i) {
        auto t = field.levelSquares[static_cast<std::size_t>(i)].teleportCoordinatesLinked;
        if (t == IntVector2{-1, -1}) continue;
        // The coordinates hold the column in x and the row in y. Any target outside the field
        // leaves the cell without a teleport, and its direction decides instead.
        if (t.x < 0 || t.y < 0 || t.x >= cols || t.y >= rows) continue;  // reported by the checker
        int dest = Index(t.y, t.x);
        teleportDestination[static_cast<std::size_t>(i)] = dest;
        // When two cells name the same destination, both keep their link to it, but the origin is
        // the one with the higher index.
        teleportOrigin[static_cast<std::size_t>(dest)] = i;
    }
}

void FallGraph::SetNextAndPrevious(const FieldData& field) {
    const auto& cells = field.levelSquares;
    for (int i = 0; i < rows * cols; ++i) {
        auto ui = static_cast<std::size_t>(i);
        if (teleportDestination[ui] >= 0) {
            next[ui] = teleportDestination[ui];
        } else if (auto side = SideOf(cells[ui].direction)) {
            next[ui] = Neighbor(i, static_cast<Side>(side), true);
        }
    }
    // The cell that leads into each cell: its teleport origin, else the first neighbour, in the
    // order below, above, left, right, whose direction points at it.
    const std::pair<Side, IntVector2> intoThis[] = {
        {Down, kUp}, {Up, kDown}, {Left, kRight}, {Right, kLeft}};
    for (int i = 0; i < rows * cols; ++i) {
        auto ui = static_cast<std::size_t>(i);
        if (teleportOrigin[ui] >= 0) {
            previous[ui] = teleportOrigin[ui];
            continue;
        }
        for (const auto& [side, dir] : intoThis) {
            int nb = Neighbor(i, side, true);
            if (nb >= 0 && cells[static_cast<std::size_t>(nb)].direction == dir) {
                previous[ui] = nb;
                break;
            }
        }
    }
}

// Returns a cell on a circle, or -1. Each cell is marked with the start of the walk that first
// reached it, so the whole search visits a cell once. With links 0 to 1, 1 to 2 and 2 to 1, the
// walk from 0 marks all three and returns to 1, whose mark is its own start: 1 is on a circle.
// Meeting the mark of an earlier walk means joining a path already checked.
int FallGraph::FindCircle(const std::vector<int>& links) const {
    // Every cell has at most one link, so a walk either ends or enters a circle.
    const int n = rows * cols;
    std::vector<int> walk(static_cast<std::size_t>(n), -1);  // start of the walk that saw it
    for (int start = 0; start < n; ++start) {
        int cur = start;
        while (cur >= 0 && walk[static_cast<std::size_t>(cur)] < 0) {
            walk[static_cast<std::size_t>(cur)] = start;
            cur = links[static_cast<std::size_t>(cur)];
        }
        if (cur >= 0 && walk[static_cast<std::size_t>(cur)] == start) return cur;
    }
    return -1;
}

// The first enter point upstream that is not a hole; when the walk up ends first, the cell it
// ends on.
int FallGraph::EnterPointOf(int index) const {
    // The search begins one cell upstream, so an enter point with another one above it gets that
    // other one, and an enter point with nothing above it gets itself.
    int cur = index;
    for (int p = previous[static_cast<std::size_t>(cur)]; p >= 0;
         p = previous[static_cast<std::size_t>(cur)]) {
        if (isEnterPoint[static_cast<std::size_t>(p)] && !hole[static_cast<std::size_t>(p)])
            return p;
        cur = p;
    }
    return cur;
}

std::vector<int> FallGraph::ChainFrom(int top) const {
    std::vector<int> chain{top};
    for (int nx = next[static_cast<std::size_t>(top)];
         nx >= 0 && !hole[static_cast<std::size_t>(nx)]; nx = next[static_cast<std::size_t>(nx)])
        chain.push_back(nx);
    // The walk collects cells from the top down; reversing puts the bottom cell at position 0,
    // which orderInSequence and the field board count on.
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// Chains from enter points are made first. A cell they miss climbs to the top of its own chain,
// stopping below a hole, and that top starts a further chain. Tops are not compared, so three
// cells in one column without an enter point add the same chain three times.
void FallGraph::SetSequences() {
    const int n = rows * cols;
    std::vector<std::uint8_t> inChain(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        if (!isEnterPoint[static_cast<std::size_t>(i)]) continue;
        sequences.push_back(ChainFrom(i));
        for (int s : sequences.back())
            inChain[static_cast<std::size_t>(s)] = 1;
    }
    std::vector<int> tops;
    for (int i = 0; i < n; ++i) {
        if (inChain[static_cast<std::size_t>(i)]) continue;
        int cur = i;
        for (int p = previous[static_cast<std::size_t>(cur)];
             p >= 0 && !hole[static_cast<std::size_t>(p)];
             p = previous[static_cast<std::size_t>(cur)])
            cur = p;
        tops.push_back(cur);
    }
    for (int top : tops)
        sequences.push_back(ChainFrom(top));
    // A cell in several sequences keeps the number and position of the last one.
    for (std::size_t s = 0; s < sequences.size(); ++s) {
        for (std::size_t pos = 0; pos < sequences[s].size(); ++pos) {
            auto cell = static_cast<std::size_t>(sequences[s][pos]);
            orderInSequence[cell] = static_cast<int>(pos);
            sequenceOf[cell] = static_cast<int>(s);
        }
    }
}

}  // namespace Toffola::Scripts::Level

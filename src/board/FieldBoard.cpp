/*
 * Builds one field from its cell records and answers questions about its squares and items.
 * CreateField checks the records, makes the squares, links them by the fall graph, centres the
 * field and fills it with items. From then on two views exist side by side: squaresArray with the
 * square objects, and cells_, a flat copy for fast scans that OnItemSet keeps current. Both are
 * indexed by row * maxCols + col. Items hold links into cells_, so LeaveCells has to run before
 * that array is replaced or the field goes away.
 */
#include "board/FieldBoard.h"

#include <algorithm>
#include <cmath>

#include "board/BlockKinds.h"
#include "board/BoardServices.h"
#include "board/ILongDestroyable.h"
#include "board/Item.h"
#include "board/LevelChecker.h"
#include "board/TargetComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"

namespace Toffola::Scripts::Level {

using Blocks::BlockKinds;
using Blocks::Square;
using Items::Item;

namespace {

// The reverse of FallGraph::SideOf for a single side; a mask of several sides gives the zero
// vector.
IntVector2 DirectionOf(FallGraph::Side side) {
    switch (side) {
        case FallGraph::Down:
            return {0, -1};
        case FallGraph::Up:
            return {0, 1};
        case FallGraph::Left:
            return {-1, 0};
        case FallGraph::Right:
            return {1, 0};
    }
    return {};
}

Platform::Vector2 Flat(const Platform::Vector3& v) {
    return {v.x, v.y};
}

}  // namespace

// Index -1, the graph's "none", gives null, so LinkFallGraph can pass links through without
// testing them.
Square* FieldBoard::At(int index) const {
    if (index < 0 || index >= static_cast<int>(squaresArray.size())) return nullptr;
    return squaresArray[static_cast<std::size_t>(index)].Get();
}

// Asks Square once per kind and keeps the answer, where an empty list counts as an answer too.
// Nothing here refreshes a kept list after the kinds are read anew.
const std::vector<std::string>& FieldBoard::GetBlockTemplates(SquareTypes kind) {
    const auto k = static_cast<std::size_t>(kind);
    // The table grows to the full number of kinds at once, or to k + 1 for a number beyond them.
    if (k >= blockTemplates_.size()) blockTemplates_.resize(std::max(k + 1, BlockKinds::Count()));
    auto& templates = blockTemplates_[k];
    if (!templates) templates = Square::GetBlockTemplates(kind);
    return *templates;
}

void FieldBoard::CreateField() {
    const int rows = fieldData.maxRows;
    const int cols = fieldData.maxCols;
    std::vector<LevelProblem> problems;
    // The size is checked first because the code below indexes levelSquares by row and column
    // without further tests.
    if (rows < 1 || cols < 1 ||
        fieldData.levelSquares.size() !=
            static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols))
        problems.push_back({-1, -1, -1,
                            std::to_string(fieldData.levelSquares.size()) + " cells for a " +
                                std::to_string(rows) + " x " + std::to_string(cols) + " field"});
    else
        LevelChecker::CheckStructure(fieldData, -1, problems);
    // A refused field returns before any square is made, and only the first problem is logged.
    if (!problems.empty()) {
        refused_ = true;
        Core::BoardServices::LogError(problems.front().Format("field " + gameObject()->name));
        return;
    }
    if (!GameField) GameField = transform();
    squaresArray.assign(static_cast<std::size_t>(rows * cols), nullptr);

    // 1. The squares, row by row; neighbouring squares always differ in the chess pattern.
    bool chess = false;
    for (int row = 0; row < rows; ++row) {
        // An even row flips the colour an even number of times and would start the next row with
        // the same colour, so one more flip is needed. With 4 columns, row 0 starts and ends its
        // flips on true and row 1 starts on false; with 3 columns the odd number of flips does
        // this by itself.
        if (cols % 2 == 0) chess = !chess;
        for (int col = 0; col < cols; ++col) {
            CreateSquare(col, row, chess);
            chess = !chess;
        }
    }
    // 2 - 7. Borders, teleports, enter points, next squares and sequences.
    graph_ = FallGraph::Build(fieldData);
    // The links may point to squares further on in the array, so this has to wait until all
    // squares exist.
    LinkFallGraph();

    // 8. The pivot at the centre of the squares; the field moves so that it is at y = 0.
    Platform::Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    // The box spans the squares' centres, not their outer edges: centres from x = 0 to x = 8 put
    // the pivot at x = 4.
    for (const auto& s : squaresArray) {
        auto p = Flat(s->transform()->localPosition());
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    auto* pivotObject = Platform::GameObject::Create("Pivot", gameObject());
    pivotObject->transform()->SetLocalPosition({(lo.x + hi.x) / 2.0f, (lo.y + hi.y) / 2.0f, 0.0f});
    pivot = pivotObject;
    auto at = transform()->position();
    // The pivot is a child and moves along with the field. With the field at y = 3 and the pivot
    // at y = -1, the field goes to y = 4 and the pivot ends at 0.
    transform()->SetPosition({at.x, at.y - pivotObject->transform()->position().y, at.z});
    // Items made while the squares were built (the spirals of obstacle cells) are not children
    // of the field and stayed behind: put them on their squares, or they never fall (an item
    // away from its square's centre does not move on) and the squares below stay empty.
    for (const auto& s : squaresArray)
        if (Item* it = s ? s->Item() : nullptr) {
            // Only x and y come from the square; the item keeps its own z.
            const auto p = s->transform()->position();
            it->transform()->SetPosition({p.x, p.y, it->transform()->position().z});
        }

    // 9 - 11. First items, the initial match removal, marmalade.
    GenerateNewItems(false);
    if (deleteMatches) StartCoroutine(deleteMatches(*this));
    if (context->levelData && context->levelData->enableMarmalade) CreateMarmalade();
}

Square* FieldBoard::CreateSquare(int col, int row, bool chessColor) {
    const auto index = static_cast<std::size_t>(row * fieldData.maxCols + col);
    const auto& cell = fieldData.levelSquares[index];
    // The y coordinate falls as the row grows, so row 0 is the top row.
    Platform::Vector3 position{firstSquarePosition.x + squareWidth * static_cast<float>(col),
                               firstSquarePosition.y - squareHeight * static_cast<float>(row),
                               0.0f};
    auto* go = Platform::Templates::Instantiate(squareTemplate, gameObject());
    Square* square = go ? go->GetComponent<Square>() : nullptr;
    if (!square) {
        // Without a square template the cell is still made, so the field stays whole.
        if (go) Platform::Object::Destroy(go);
        go = Platform::GameObject::Create("Square", gameObject());
        square = go->AddComponent<Square>();
    }
    go->transform()->SetLocalPosition(position);
    // The chess colour (squareSprite1 on the dark squares) is the view's to draw.
    (void)chessColor;
    // The square is entered in the array and knows its field, row and column before SetType runs,
    // since SetType can already put an item on it. OnItemSet finds no cell for such an item yet;
    // LinkFallGraph takes it over later.
    squaresArray[index] = square;
    square->field = this;
    square->row = row;
    square->col = col;
    // A square starts out plain and SetType puts the recorded block on it. A hole is marked
    // directly and skips SetType.
    square->type = SquareTypes::EmptySquare;
    square->direction = cell.direction;
    square->isEnterPoint = cell.enterSquare;
    square->teleportDestinationCoord = cell.teleportCoordinatesLinked;
    if (cell.block == SquareTypes::NONE)
        square->type = SquareTypes::NONE;
    else
        square->SetType(cell);
    LayerChanged();
    return square;
}

// Copies the computed fall graph onto the squares.
void FieldBoard::LinkFallGraph() {
    const int n = static_cast<int>(squaresArray.size());
    enterPoints = 0;
    for (int i = 0; i < n; ++i) {
        Square* s = At(i);
        const auto ui = static_cast<std::size_t>(i);
        for (auto side : {FallGraph::Down, FallGraph::Up, FallGraph::Left, FallGraph::Right})
            if (graph_.restrictions[ui] & side)
                s->directionRestriction.push_back(DirectionOf(side));
        s->teleportDestination = At(graph_.teleportDestination[ui]);
        s->teleportOrigin = At(graph_.teleportOrigin[ui]);
        s->enterSquare = At(graph_.enterSquare[ui]);
        s->nextSquare = At(graph_.next[ui]);
        if (s->isEnterPoint) ++enterPoints;
    }
    // Items set while the squares were built (spirals of obstacle cells) are taken over here.
    LeaveCells();
    // The items have let go of the old cells by now, so the array can be replaced. After the loop
    // below it must keep its size and place, because the items then point into it.
    cells_.assign(squaresArray.size(), {});
    for (int i = 0; i < n; ++i) {
        BoardCell& cell = cells_[static_cast<std::size_t>(i)];
        cell.square = At(i);
        cell.borders = graph_.restrictions[static_cast<std::size_t>(i)];
        if (Item* it = cell.square ? cell.square->Item() : nullptr) it->EnterCell(*this, cell);
    }
    // The squares of a chain share one list instead of holding a copy each.
    std::vector<std::shared_ptr<const Square::Sequence>> sequences;
    std::vector<std::uint8_t> linked;
    for (const auto& seq : graph_.sequences) {
        auto squares = std::make_shared<Square::Sequence>();
        bool ok = !seq.empty();
        bool enter = false;
        for (int i : seq) {
            Square* s = At(i);
            squares->push_back(s);
            // A chain is linked when it contains an enter point and has neither a hole nor an
            // undestroyable square anywhere in it. One such square unlinks the whole chain,
            // including the squares above it.
            ok = ok && !s->IsNone() && !s->undestroyable;
            enter = enter || s->isEnterPoint;
        }
        sequences.push_back(std::move(squares));
        linked.push_back(ok && enter);
    }
    for (int i = 0; i < n; ++i) {
        Square* s = At(i);
        const int seq = graph_.sequenceOf[static_cast<std::size_t>(i)];
        s->orderInSequence = graph_.orderInSequence[static_cast<std::size_t>(i)];
        s->sequenceBeforeThisSquare.clear();
        s->linkedEnterSquare = false;
        if (seq < 0) continue;
        const auto& squares = sequences[static_cast<std::size_t>(seq)];
        s->sequence = squares;
        // Sequences run from the bottom up, so the squares after this one are those that feed it:
        // position 1 of 4 gets positions 2 and 3.
        s->sequenceBeforeThisSquare.assign(squares->begin() + s->orderInSequence + 1,
                                           squares->end());
        s->linkedEnterSquare = linked[static_cast<std::size_t>(seq)] != 0;
    }
}

void FieldBoard::AddSleeper(Item& item) {
    sleepers_.emplace_back(&item);
}

// An item that goes back to sleep while it is being woken joins the emptied list and waits for the
// next call, so the loop below never walks a list that is growing.
void FieldBoard::WakeSleepers() {
    // Waking changes no cell, but the list is swapped out first all the same.
    waking_.swap(sleepers_);
    for (const auto& ref : waking_)
        if (Item* it = ref.Get()) it->WakeFrom(*this);
    waking_.clear();
}

// Keeps the flat cell in step when a square gets or loses its item. The change is reported through
// CellChanged first, even if no cell is found. While the squares are still being built there are
// no cells, and the call ends at the range test.
void FieldBoard::OnItemSet(const Square& square, Item* item) {
    CellChanged();
    const int index = square.row * fieldData.maxCols + square.col;
    // The column needs its own test because a wrong one can still give a valid index: in a field 9
    // wide, column 9 of row 0 would be cell 9, the first of row 1.
    if (square.col < 0 || square.col >= fieldData.maxCols || index < 0 ||
        index >= static_cast<int>(cells_.size()))
        return;
    BoardCell& cell = cells_[static_cast<std::size_t>(index)];
    if (cell.square != &square) return;
    if (cell.item == item) return;
    // The old item leaves before the new one enters, as both write to the same cell; the other
    // order would wipe the newcomer's data.
    if (cell.item) cell.item->LeaveCell(cell);
    if (item) item->EnterCell(*this, cell);
}

// The items outlive the field in their pool: they must not keep pointers into its cells.
void FieldBoard::LeaveCells() {
    for (BoardCell& cell : cells_)
        if (cell.item) cell.item->LeaveCell(cell);
}

FieldBoard::~FieldBoard() {
    LeaveCells();
}

// Compares each cell with what its item would write now, to find a setter that failed to update
// the copy. For an empty cell only the state has to be 0, since colour and kind mean nothing
// there.
bool FieldBoard::CellsMatchItems() const {
    for (const BoardCell& cell : cells_) {
        if (cell.item != (cell.square ? cell.square->Item() : nullptr)) return false;
        const Item* it = cell.item;
        if (!it) {
            if (cell.state != 0) return false;
            continue;
        }
        BoardCell copy;
        // The square is set before CopyInto because the kOnItsSquare bit depends on which square
        // the cell stands for.
        copy.square = cell.square;
        it->CopyInto(copy);
        if (copy.color != cell.color || copy.kind != cell.kind || copy.state != cell.state)
            return false;
    }
    return true;
}

Square* FieldBoard::GetSquare(int col, int row, bool safe) const {
    const int rows = fieldData.maxRows;
    const int cols = fieldData.maxCols;
    // Safe access moves outside coordinates to the nearest edge: in a 9 x 9 field, column -1 and
    // row 9 give column 0 and row 8. A field without cells still fails the test below and gives
    // null.
    if (safe) {
        row = std::clamp(row, 0, std::max(rows - 1, 0));
        col = std::clamp(col, 0, std::max(cols - 1, 0));
    }
    if (row < 0 || col < 0 || row >= rows || col >= cols) return nullptr;
    return At(row * cols + col);
}

// Takes a position in grid units, x as the column and y as the row, not a world position. Values
// round to the nearest whole number, so 2.6 is column 3.
Square* FieldBoard::GetSquare(Platform::Vector2 position) const {
    return GetSquare(static_cast<int>(std::lround(position.x)),
                     static_cast<int>(std::lround(position.y)), false);
}

std::vector<Item*> FieldBoard::GetItems(bool onlySimple, const std::vector<Item*>* exceptItems,
                                        bool nonDestroying) const {
    std::vector<Item*> items;
    for (const auto& s : squaresArray) {
        Item* it = s ? s->Item() : nullptr;
        if (!it) continue;
        if (exceptItems &&
            std::find(exceptItems->begin(), exceptItems->end(), it) != exceptItems->end())
            continue;
        // An item that is about to turn into another kind no longer counts as simple, even if its
        // present kind is NONE.
        if (onlySimple &&
            (it->currentType != Items::ItemsTypes::NONE || it->nextType != Items::ItemsTypes::NONE))
            continue;
        if (nonDestroying && it->destroying) continue;
        items.push_back(it);
    }
    return items;
}

std::vector<Item*> FieldBoard::GetRandomItems(int count) const {
    auto pool = GetItems(true, nullptr, true);
    const int n = std::clamp(count, 0, static_cast<int>(pool.size()));
    // Shuffles just the first n places, which is enough for n different items. To take 3 of 10,
    // place 0 swaps with one of 0 to 9, place 1 with one of 1 to 9, and place 2 with one of 2 to
    // 9. A count above the pool size returns the whole pool, and a negative one returns nothing.
    for (int i = 0; i < n; ++i) {
        int j = Platform::Random::Range(i, static_cast<int>(pool.size()));
        std::swap(pool[static_cast<std::size_t>(i)], pool[static_cast<std::size_t>(j)]);
    }
    pool.resize(static_cast<std::size_t>(n));
    return pool;
}

std::vector<Item*> FieldBoard::GetItemsByColor(int color) const {
    auto items = GetItems(false, nullptr, true);
    std::erase_if(items, [&](const Item* it) { return it->color != color; });
    return items;
}

// Items of a special kind that can be combined; those already being destroyed are included.
std::vector<Item*> FieldBoard::GetAllExtaItems() const {
    auto items = GetItems();
    std::erase_if(items, [](const Item* it) {
        return it->currentType == Items::ItemsTypes::NONE || !it->Combinable;
    });
    return items;
}

std::vector<TargetScripts::TargetComponent*> FieldBoard::GetTargetObjects() const {
    using TargetScripts::TargetComponent;
    // Squares and their layers are children of the field; items live under the pool.
    auto out = gameObject()->GetComponentsInChildren<TargetComponent>();
    for (Item* it : GetItems())
        if (auto* marker = it->gameObject()->GetComponent<TargetComponent>()) out.push_back(marker);
    return out;
}

void FieldBoard::AddLongDestroyable(Platform::Ref<Platform::Object> owner,
                                    Items::ILongDestroyable& obj) {
    // An entry whose owner is gone does not block a new one, because a new object may have been
    // given the same address.
    for (const auto& entry : longDestroyables_)
        if (entry.obj == &obj && entry.owner) return;
    longDestroyables_.push_back({std::move(owner), &obj});
}

// The owner is tested before the object is called: `obj` is a plain pointer and may be used only
// while its owner lives. The two queries below prune first for this reason.
void FieldBoard::PruneLongDestroyables() {
    std::erase_if(longDestroyables_, [](const LongDestroyable& e) {
        return !e.owner || e.obj->IsAnimationFinished();
    });
}

bool FieldBoard::DestroyingItemsExist() {
    PruneLongDestroyables();
    return std::any_of(longDestroyables_.begin(), longDestroyables_.end(),
                       [](const LongDestroyable& e) { return e.obj->CanBeStarted(); });
}

std::vector<Items::ILongDestroyable*> FieldBoard::GetDestroyingItems() {
    PruneLongDestroyables();
    std::vector<Items::ILongDestroyable*> out;
    for (const auto& e : longDestroyables_)
        if (e.obj->CanBeStarted()) out.push_back(e.obj);
    // Lower priority values come first, and the stable sort keeps objects of equal priority in the
    // order they were added.
    std::stable_sort(out.begin(), out.end(),
                     [](Items::ILongDestroyable* a, Items::ILongDestroyable* b) {
                         return a->GetPriority() < b->GetPriority();
                     });
    return out;
}

std::vector<Square*> FieldBoard::GetEmptySquares() const {
    std::vector<Square*> out;
    for (const auto& ref : squaresArray) {
        Square* s = ref.Get();
        // Finds squares that new items can reach. The enter square itself has to be tested,
        // because a chain without an enter point stores its topmost cell there instead.
        if (s && s->IsFree() && !s->Item() && !s->IsHaveSolidAbove() && s->linkedEnterSquare &&
            s->enterSquare && s->enterSquare->isEnterPoint)
            out.push_back(s);
    }
    return out;
}

// The bottom of each fall sequence, which need not lie in the field's last row: a sequence can end
// above a hole or run sideways.
std::vector<Square*> FieldBoard::GetBottomRow() const {
    std::vector<Square*> out;
    for (const auto& seq : graph_.sequences) {
        Square* bottom = seq.empty() ? nullptr : At(seq.front());
        // Several sequences may end on one square: it is listed once.
        if (bottom && !bottom->IsNone() && std::find(out.begin(), out.end(), bottom) == out.end())
            out.push_back(bottom);
    }
    return out;
}

Square* FieldBoard::GetTopSquareInCol(int col) const {
    for (int row = 0; row < fieldData.maxRows; ++row) {
        Square* s = GetSquare(col, row);
        if (s && s->IsFree()) return s;
    }
    return nullptr;
}

std::vector<Item*> FieldBoard::GetLonelyItemsOrCage() const {
    std::vector<Item*> out;
    for (const auto& ref : squaresArray) {
        Square* s = ref.Get();
        Item* it = s ? s->Item() : nullptr;
        // An item counts as lonely when its square has no neighbours in the cross, and as caged
        // when its square does not let it out.
        if (it && (s->GetAllNeghborsCross().empty() || !s->CanGoOut())) out.push_back(it);
    }
    return out;
}

// Accepts a bare kind name or one with a namespace in front, in dotted or colon form, and cuts the
// prefix off before the lookup. A name that no kind has counts 0.
int FieldBoard::CountSquaresByType(const std::string& type) const {
    std::string name = type;
    for (const std::string prefix :
         {"Toffola.Scripts.TargetScripts.", "Toffola::Scripts::TargetScripts::"})
        if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
    const auto* kind = BlockKinds::Find(name);
    return kind ? CountSquaresByType(kind->type) : 0;
}

// Counts layers and not squares, so a square with two layers of the kind adds 2. The square's own
// type is not looked at.
int FieldBoard::CountSquaresByType(SquareTypes kind) const {
    int count = 0;
    for (const auto& s : squaresArray)
        for (const auto& layer : s ? s->subSquares : Square::Sequence{})
            if (layer && layer->type == kind) ++count;
    return count;
}

// Both edges belong to the segment: columns from 2 to 4 give three entries per row. Places outside
// the field are kept as null, so callers must test the entries.
std::vector<Square*> FieldBoard::GetFieldSeqment(const Platform::Rect& rect) const {
    std::vector<Square*> out;
    const int r0 = static_cast<int>(std::lround(rect.yMin()));
    const int r1 = static_cast<int>(std::lround(rect.yMax()));
    const int c0 = static_cast<int>(std::lround(rect.xMin()));
    const int c1 = static_cast<int>(std::lround(rect.xMax()));
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col)
            out.push_back(GetSquare(col, row, false));
    return out;
}

// Returns nine entries row by row, the square itself included. At the corner (0, 0) the unclamped
// form holds five nulls, while the clamped form repeats edge squares and lists the corner four
// times.
std::vector<Square*> FieldBoard::GetBlockAround(const Square* square, bool clamped) const {
    std::vector<Square*> out;
    if (!square) return out;
    for (int row = square->row - 1; row <= square->row + 1; ++row)
        for (int col = square->col - 1; col <= square->col + 1; ++col)
            out.push_back(GetSquare(col, row, clamped));
    return out;
}

void FieldBoard::DestroyItemsAround(Square* square, Item* item1) {
    if (!square) return;
    // The items are gathered before the first one is destroyed, so the choice does not depend on
    // what that destruction changes. They are held by reference and tested again, since destroying
    // one may remove another.
    std::vector<Platform::Ref<Item>> items;
    for (Square* s : GetBlockAround(square, false)) {
        Item* it = s ? s->Item() : nullptr;
        if (it && (it->IsCombinable() || it->IsExplodable())) items.emplace_back(it);
    }
    for (const auto& it : items)
        if (it) it->DestroyItem(true, true, item1, false);
    for (Square* s : GetBlockAround(square, true))
        if (s) s->DestroyBlock();
}

std::string FieldBoard::GetIngredientName() const {
    const auto& level = context->levelData;
    if (!level || !level->targetObject) return "";
    for (const auto& sub : level->subTargetsContainers) {
        int onField = 0;
        for (Item* it : GetItems())
            if (it->currentType == Items::ItemsTypes::INGREDIENT &&
                Platform::Templates::NameOf(it->gameObject()->templateName) ==
                    Platform::Templates::NameOf(sub->targetTemplate))
                ++onField;
        // The first ingredient with fewer items on the field than are still needed is chosen. With
        // 2 needed and 1 on the field its template is returned; with 2 on the field the search
        // goes on to the next target.
        const int needed = level->targetObject->GetCount(sub->extraObject);
        if ((needed > 0 && onField == 0) || needed > onField) return sub->targetTemplate;
    }
    return "";
}

std::vector<Square*> FieldBoard::GetCurrentSequence(const Square* square) const {
    std::vector<Square*> out;
    if (!square) return out;
    const int index = square->row * fieldData.maxCols + square->col;
    for (const auto& seq : graph_.sequences)
        if (std::find(seq.begin(), seq.end(), index) != seq.end())
            for (int i : seq)
                out.push_back(At(i));
    return out;
}

// Follows the next squares from the start to the destination and returns each with its world
// position. The walk can stop short when a square on the way is not free, so the last waypoint is
// not certain to be the destination. A list passed in is extended in place; if it already holds
// squares, the start square is not added again. With equal ends nothing is added.
std::vector<FieldBoard::Waypoint> FieldBoard::GetWaypoints(Square* startSquare, Square* destSquare,
                                                           std::vector<Square*>* list) const {
    std::vector<Square*> local;
    std::vector<Square*>& path = list ? *list : local;
    if (startSquare && destSquare != startSquare) {
        if (path.empty()) path.push_back(startSquare);
        // The walk ends at a square that is not free; the graph has no circle, and the bound
        // only guards the walk.
        Square* n = startSquare->nextSquare.Get();
        for (std::size_t steps = 0; n && n->IsFree() && steps < squaresArray.size(); ++steps) {
            path.push_back(n);
            if (n == destSquare) break;
            n = n->nextSquare.Get();
        }
    }
    std::vector<Waypoint> waypoints;
    waypoints.reserve(path.size());
    for (Square* s : path)
        waypoints.push_back({s, Flat(s->transform()->position())});
    return waypoints;
}

Item* FieldBoard::GenSimpleItem(bool falling, Square* square) {
    return square ? square->GenItem(falling, Items::ItemsTypes::NONE, -1) : nullptr;
}

// The first fill (`falling` false) places the authored items and also fills squares below solid
// blocks. A later fill ignores the authored items and leaves out squares with something solid
// above. Squares that already hold an item are passed over in both cases.
void FieldBoard::GenerateNewItems(bool falling) {
    for (const auto& ref : squaresArray) {
        Square* s = ref.Get();
        if (!s || s->IsNone() || !s->CanGoInto() || s->Item() || (falling && s->IsHaveSolidAbove()))
            continue;
        const auto& cell =
            fieldData.levelSquares[static_cast<std::size_t>(s->row * fieldData.maxCols + s->col)];
        if (!falling && cell.item && cell.item->IsPlaced()) {
            if (Item* it = s->GenItem(false, cell.item->ItemType, cell.item->Color)) {
                it->tutorialItem = true;
                it->itemForEditor = cell.item;
            }
        }
        // Also reached when the authored item could not be made, so the square then gets a simple
        // item instead.
        if (!s->Item()) GenSimpleItem(falling, s);
    }
}

// Draws new colours for the items in place and creates none. Special items keep their colour, as
// do items below something solid.
void FieldBoard::RegenItems(bool /*falling*/) {
    for (const auto& ref : squaresArray) {
        Square* s = ref.Get();
        Item* it = s ? s->Item() : nullptr;
        if (it && !s->IsNone() && s->CanGoInto() && !s->IsHaveSolidAbove() &&
            it->currentType == Items::ItemsTypes::NONE)
            it->GenColor();
    }
}

// Turns up to two simple items into marmalade, sparing those the level author placed. With a
// single candidate only one is made.
void FieldBoard::CreateMarmalade() {
    auto items = GetItems(true, nullptr, true);
    std::erase_if(items, [](const Item* it) { return it->tutorialItem; });
    if (items.empty()) return;
    items[static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(items.size())))]
        ->SetType(Items::ItemsTypes::MARMALADE);
    // The first choice has already been replaced by its marmalade and pooled: drawing it again
    // would leave the field with one marmalade.
    std::erase_if(items, [](const Item* it) {
        return it->currentType == Items::ItemsTypes::MARMALADE ||
               !it->gameObject()->activeInHierarchy() || it->nextType != Items::ItemsTypes::NONE;
    });
    if (items.empty()) return;
    items[static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(items.size())))]
        ->SetType(Items::ItemsTypes::MARMALADE);
}

// Before CreateField has made the pivot, the origin is returned.
Platform::Vector2 FieldBoard::GetPosition() const {
    return pivot ? Flat(pivot->transform()->position()) : Platform::Vector2{0.0f, 0.0f};
}

// The corner is the centre of the first square, in the top row, and the size is the distance
// between the centres of the first and last squares. A row of 9 squares is therefore 8 steps wide,
// not 9.
Platform::Rect FieldBoard::GetFieldRect() const {
    Square* first = GetSquare(0, 0);
    Square* last = GetSquare(fieldData.maxCols - 1, fieldData.maxRows - 1);
    if (!first || !last) return {};
    auto a = Flat(first->transform()->position());
    auto b = Flat(last->transform()->position());
    return {a.x, a.y, std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace Toffola::Scripts::Level

/*
 * Runs one board cell and the block layers stacked on it, which are Square objects too. Questions
 * about passing go to the top layer through GetSubSquare, or to the cell itself when it has none,
 * and adding or removing a layer ends in UpdateTypeFromLayers, which keeps the cell's type in
 * step. SetItem records the item and starts the refill of an emptied enter cell, while
 * CheckFallOut sends an item onward along nextSquare. The fall links and sequences are only read
 * here, so they must be set before items can fall.
 */
#include "board/Square.h"

#include <algorithm>
#include <array>

#include "board/BlockKinds.h"
#include "board/BlockTemplates.h"
#include "board/BoardServices.h"
#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/LayeredBlock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/routines/Routine.h"

namespace Toffola::Scripts::Blocks {

using Level::IntVector2;
using Level::SquareTypes;

namespace {

// The y axis points up while row numbers grow downward, so kDown goes with row + 1.
constexpr IntVector2 kDown{0, -1};
constexpr IntVector2 kUp{0, 1};
constexpr IntVector2 kLeft{-1, 0};
constexpr IntVector2 kRight{1, 0};

bool IsSpiral(const Items::Item* item) {
    return item && item->currentType == Items::ItemsTypes::SPIRAL;
}

// A cell that closes the way for items falling past it.
bool IsBlocking(const Square& s) {
    const Square* top = s.GetSubSquare();
    return s.IsNone() || !top->canMoveOut || !top->canMoveIn || top->undestroyable;
}

}  // namespace

void Square::SetItem(Items::Item* newItem) {
    item = newItem;
    auto* f = field.Get();
    if (f) f->OnItemSet(*this, newItem);
    // An enter cell that loses its item starts its refill here. refilling_ keeps a second routine
    // from starting while one is waiting, and a level being regenerated or an inactive object
    // starts none.
    if (!newItem && isEnterPoint && !refilling_ && !(f && f->context->RegenLevel()) &&
        gameObject() && gameObject()->activeInHierarchy())
        StartCoroutine(CheckNullItem());
}

// The refill of an enter cell: one step per frame until it holds an item or its top layer
// closes. The routine ends with this behaviour, so `this` stays valid across its waits.
Platform::Routine Square::CheckNullItem() {
    refilling_ = true;
    // Clears the flag on every way out, including destruction of the suspended routine, so that a
    // later SetItem(nullptr) can start a new refill.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{refilling_};
    auto* f = field.Get();
    if (!f || !f->context->genItem) co_return;  // nothing can make items here
    while (!Item()) {
        // A closed top layer ends the refill before anything is made: an item never appears
        // under a block (a spreading block may just have grown onto this cell).
        if (!GetSubSquare()->canMoveIn) co_return;
        if (!IsHaveSolidAbove() && !IsHaveItemsAbove() && isEnterPoint)
            GenItem(true, Items::ItemsTypes::NONE, -1);
        // The loop tests Item() again after the wait, so a GenItem call that placed nothing is
        // simply tried again on the next frame.
        co_await Platform::NextFrame{};
    }
}

Square* Square::GetSubSquare() {
    return const_cast<Square*>(std::as_const(*this).GetSubSquare());
}

const Square* Square::GetSubSquare() const {
    if (subSquares.empty()) return this;
    // The last entry is the top layer. If its object is gone the reference is empty, and the cell
    // answers for itself.
    const Square* top = subSquares.back().Get();
    return top ? top : this;
}

bool Square::CanGoInto() const {
    const Square* top = GetSubSquare();
    return top->canMoveIn && !top->undestroyable;
}

bool Square::CanGoOut() const {
    const Square* top = GetSubSquare();
    return top->canMoveOut && !top->undestroyable;
}

// Wider than the opposite of CanGoInto: a layer that lets items in but not out is an obstacle,
// although CanGoInto is true for it.
bool Square::IsObstacle() const {
    const Square* top = GetSubSquare();
    return !top->canMoveIn || !top->canMoveOut || top->undestroyable;
}

bool Square::IsTypeExist(SquareTypes kind) const {
    return std::any_of(subSquares.begin(), subSquares.end(),
                       [&](const Platform::Ref<Square>& s) { return s && s->type == kind; });
}

void Square::SetType(const Level::SquareBlocks& cell) {
    SetType(cell.block, cell.blockLayer, cell.obstacle, cell.obstacleLayer);
}

void Square::SetType(SquareTypes block, int sqLayer, SquareTypes obstacleType, int obLayer) {
    // A kind already on the cell is not stacked again. The comparison relies on the order of the
    // enumerators: only kinds after EmptySquare get layers here.
    if (type != block && !IsTypeExist(block) && sqLayer > 0 && block > SquareTypes::EmptySquare) {
        const auto& templates = LayerTemplates(block);
        // The shorter of the two counts wins: sqLayer 3 with two templates makes two layers, at
        // depths -0.01 and -0.02.
        for (int i = 0; i < sqLayer && i < static_cast<int>(templates.size()); ++i)
            NewLayer(templates[static_cast<std::size_t>(i)], -0.01f * static_cast<float>(i + 1),
                     false);
    }
    if (obstacleType != SquareTypes::NONE) CreateObstacle(obstacleType, obLayer);
}

const std::vector<std::string>& Square::LayerTemplates(SquareTypes kind) const {
    const auto& templates = field ? field->GetBlockTemplates(kind) : BlockTemplates::Empty();
    // A kind whose record gives layers but whose templates are missing would leave the cell
    // looking plain: said, never silent.
    if (templates.empty() && BlockKinds::Of(kind).layers > 0)
        Core::BoardServices::LogError("cell (" + std::to_string(row) + ", " + std::to_string(col) +
                                      "): no templates of " + std::string(BlockKinds::Name(kind)));
    return templates;
}

void Square::CreateObstacle(SquareTypes obstacleType, int obLayer) {
    // A kind whose record names an item puts that item on the cell and adds no layer, so obLayer
    // plays no part.
    if (auto made = BlockKinds::Of(obstacleType).item) {
        GenItem(false, *made, -1);
        return;
    }
    const auto& templates = LayerTemplates(obstacleType);
    for (int i = 0; i < obLayer && i < static_cast<int>(templates.size()); ++i) {
        Square* layer = NewLayer(templates[static_cast<std::size_t>(i)], -0.5f, true);
        // Each layer made overwrites the cell's flag, so the last one decides.
        if (layer) undestroyable = layer->undestroyable;
    }
    LayersChanged();
}

// Instantiates one layer level on the cell, counts it for the target and stacks it.
Square* Square::NewLayer(const std::string& templatePath, float depth, bool obstacle) {
    auto* go = Platform::Templates::Instantiate(templatePath, gameObject());
    Square* layer = go ? go->GetComponent<Square>() : nullptr;
    // Without a Square component the instance cannot serve as a layer, so it is destroyed instead
    // of being left under the cell.
    if (!layer) {
        if (go) Platform::Object::Destroy(go);
        return nullptr;
    }
    go->transform()->SetLocalPosition({0.0f, 0.0f, depth});
    go->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    layer->field = field;
    layer->row = row;
    layer->col = col;
    if (obstacle) layer->mainSquqre = this;
    // Counts the type the layer's own template carries, which need not be the kind that was asked
    // for.
    if (auto* f = field.Get(); f && f->context->levelData)
        f->context->levelData->SetSquareTarget(*layer, layer->type);
    AddLayer(layer);
    return layer;
}

void Square::AddLayer(Square* layer) {
    // Jelly goes to the bottom even when it is added last, so that a block above it is the top
    // layer and takes the hits first.
    if (layer->type == SquareTypes::JellyBlock)
        subSquares.insert(subSquares.begin(), layer);
    else
        subSquares.push_back(layer);
    UpdateTypeFromLayers();
}

void Square::UpdateTypeFromLayers() {
    LayersChanged();
    // A NONE cell keeps its type whatever is stacked on it.
    if (IsNone()) return;
    const Square* top = GetSubSquare();
    // With a block over jelly the type is the block's; once the block goes it becomes JellyBlock,
    // and with no layer left EmptySquare.
    type = top == this ? SquareTypes::EmptySquare : top->type;
}

void Square::LayersChanged() {
    if (auto* f = field.Get()) f->LayerChanged();
}

void Square::DestroyBlock() {
    // Nonzero means the cell was hit a short while ago, and further hits are ignored until the
    // delayed call below resets the mark.
    if (destroyIteration != 0) return;
    auto* f = field.Get();
    // Held at 1 or more because 0 stands for "not hit". It is set before the neighbours are
    // struck, so a call that comes back to this cell returns at once.
    destroyIteration = std::max(f ? f->context->CascadePass() : 1, 1);
    Invoke([this] { destroyIteration = 0; }, 1.0f, "ResetDestroyIteration");

    if (GetSubSquare()->undestroyable) return;
    // An open cell passes the hit on to closed neighbours, which is how clearing an item damages
    // the block beside it. A closed cell keeps the hit to itself.
    if (GetSubSquare()->canMoveIn) {
        for (Square* nb : GetAllNeghborsCross()) {
            if (!nb->GetSubSquare()->canMoveIn)
                nb->DestroyBlock();
            else if (IsSpiral(nb->Item()) && !IsSpiral(Item()))
                nb->DestroyBlock();
        }
    }
    if (IsSpiral(Item())) Item()->DestroyItem(false, true);
    if (!subSquares.empty()) {
        if (type == SquareTypes::JellyBlock) return;  // jelly is never removed by a hit
        // Playing block_destroy and the falling copy of an uncounted layer are the view's.
        if (f && f->context->levelData && f->context->levelData->targetObject) {
            Square* self = this;
            // Called while the layer is still on the stack and the cell still has its type,
            // because both change just below.
            f->context->levelData->targetObject->CheckSquare({&self, 1});
        }
        Platform::Ref<Square> top = subSquares.back();
        // Taken off the stack before its object is destroyed, so that UpdateTypeFromLayers sees
        // the layer beneath.
        subSquares.pop_back();
        if (top) Platform::Object::Destroy(top->gameObject());
        UpdateTypeFromLayers();
    }
    if (IsNone()) return;
    // Setting null on an empty cell has an effect: it informs the field and starts the refill of
    // an enter cell whose way is now open.
    if (!IsObstacle() && !Item()) SetItem(nullptr);
}

Square* Square::Neighbor(int dRow, int dCol, IntVector2 dir, bool considerRestrictions,
                         bool safe) const {
    // Only this cell's own restrictions are asked, not the neighbour's. `dir` serves this test
    // alone; the step itself comes from dRow and dCol.
    if (considerRestrictions && IsDirectionRestricted(dir)) return nullptr;
    auto* f = field.Get();
    return f ? f->GetSquare(col + dCol, row + dRow, safe) : nullptr;
}

Square* Square::GetNeighborBottom(bool considerRestrictions, bool safe) const {
    return Neighbor(1, 0, kDown, considerRestrictions, safe);
}
Square* Square::GetNeighborTop(bool considerRestrictions, bool safe) const {
    return Neighbor(-1, 0, kUp, considerRestrictions, safe);
}
Square* Square::GetNeighborLeft(bool considerRestrictions, bool safe) const {
    return Neighbor(0, -1, kLeft, considerRestrictions, safe);
}
Square* Square::GetNeighborRight(bool considerRestrictions, bool safe) const {
    return Neighbor(0, 1, kRight, considerRestrictions, safe);
}

std::vector<Square*> Square::GetAllNeghborsCross() const {
    std::vector<Square*> out;
    out.reserve(4);
    for (Square* s : {GetNeighborBottom(), GetNeighborTop(), GetNeighborLeft(), GetNeighborRight()})
        if (s && !s->IsNone()) out.push_back(s);
    return out;
}

bool Square::IsDirectionRestricted(IntVector2 dir) const {
    return std::find(directionRestriction.begin(), directionRestriction.end(), dir) !=
           directionRestriction.end();
}

IntVector2 Square::GetReverseDirection() const {
    if (direction == kDown) return kUp;
    if (direction == kUp) return kDown;
    if (direction == kLeft) return kRight;
    if (direction == kRight) return kLeft;
    return kUp;
}

bool Square::IsBottom() const {
    auto* f = field.Get();
    if (!f) return false;
    // activeFieldRows, when set, takes the place of maxRows: with 9 rows in play, row 8 is the
    // bottom.
    int rows = f->context->activeFieldRows ? f->context->activeFieldRows() : f->fieldData.maxRows;
    return row == rows - 1;
}

Square* Square::GetPreviousSquare() const {
    // A teleport origin wins over the four neighbours.
    if (teleportOrigin) return teleportOrigin.Get();
    // Pairs each neighbour with the direction it must have to lead here: the cell below feeds this
    // one only if it points up.
    const std::array<std::pair<Square*, IntVector2>, 4> into{{{GetNeighborBottom(), kUp},
                                                              {GetNeighborTop(), kDown},
                                                              {GetNeighborLeft(), kRight},
                                                              {GetNeighborRight(), kLeft}}};
    for (const auto& [nb, dir] : into)
        if (nb && nb->direction == dir) return nb;
    return nullptr;
}

bool Square::IsHaveSolidAbove() const {
    if (isEnterPoint) return false;
    // Looks at the whole sequence, so one blocking cell anywhere in it is enough. The cell itself
    // is passed over if it is listed.
    return std::any_of(
        sequenceBeforeThisSquare.begin(), sequenceBeforeThisSquare.end(),
        [&](const Platform::Ref<Square>& s) { return s && s.Get() != this && IsBlocking(*s); });
}

bool Square::IsHaveItemsAbove() const {
    if (isEnterPoint) return false;
    return std::any_of(sequenceBeforeThisSquare.begin(), sequenceBeforeThisSquare.end(),
                       [](const Platform::Ref<Square>& s) { return s && s->Item(); });
}

bool Square::IsItemAbove() const {
    if (isEnterPoint) return false;
    // Walks in stored order and gives up at the first missing or closed cell, so an item beyond a
    // block does not count here, though IsHaveItemsAbove would count it.
    for (const auto& s : sequenceBeforeThisSquare) {
        if (!s || s->IsNone() || s->IsObstacle()) return false;
        if (s->Item()) return true;
    }
    return false;
}

Items::Item* Square::GetItemAbove() const {
    if (isEnterPoint) return nullptr;
    // With no sequence stored, only the single cell leading here is asked.
    if (sequenceBeforeThisSquare.empty()) {
        Square* previous = GetPreviousSquare();
        return previous ? previous->Item() : nullptr;
    }
    for (const auto& s : sequenceBeforeThisSquare) {
        if (!s || s->IsNone() || s->IsObstacle()) return nullptr;
        if (s->Item()) return s->Item();
    }
    return nullptr;
}

bool Square::IsHaveFallingItemsAbove() const {
    if (isEnterPoint) return false;
    return std::any_of(sequenceBeforeThisSquare.begin(), sequenceBeforeThisSquare.end(),
                       [](const Platform::Ref<Square>& s) {
                           auto* it = s ? s->Item() : nullptr;
                           return it && !it->falling && !it->needFall;
                       });
}

// True means there is nothing to move: no item, a closed cell or no free cell ahead. False covers
// both an item held back for now and one just sent on its way.
bool Square::CheckFallOut() {
    // The cheap board tests come first, and the walk ahead usually stops at once. With no free
    // square ahead the item stays (the target would be this square, which it holds), so the
    // hold and the positions need not be read.
    Items::Item* it = Item();
    if (!it || !CanGoOut()) return true;
    Square* target = GetNextSquareRecursively(this);
    if (target == this) return true;
    auto* f = field.Get();
    if (f && f->context->StopFall()) return false;
    // An item still short of its square's centre stays: it is on its way in.
    const Platform::Vector3 at = it->transform()->position();
    const Platform::Vector3 centre = transform()->position();
    // An item 0.25 from the centre may leave, while one at 0.3 or more waits for a later call.
    if (!(Platform::Vector2::Distance({at.x, at.y}, {centre.x, centre.y}) < 0.3f)) return false;
    if (target->CanGoInto() && !target->Item()) it->ReplaceCurrentSquareToFalling(target);
    return false;
}

Square* Square::GetNextSquareRecursively(Square* originSquare) {
    Square* cur = this;
    // The fall graph has no circle (loading refuses one); the bound only guards the walk.
    for (std::size_t steps = 0, most = field ? field->squaresArray.size() : 0; steps <= most;
         ++steps) {
        Square* n = cur->nextSquare.Get();
        // Stops on the last cell that can be entered. If the very next one is occupied, the
        // starting cell itself is returned, which CheckFallOut takes as staying put.
        if (!n || n->IsNone() || n->Item() || !n->CanGoInto()) return cur;
        float jump = Platform::Vector2::Distance(n->GetPosition(), cur->GetPosition());
        // Refuses a step of 2.0 or longer when the origin's order is more than one above the next
        // cell's: origin 5 and next 3 stop here, origin 5 and next 4 go on.
        if (jump >= 2.0f && originSquare && originSquare->orderInSequence - n->orderInSequence > 1)
            return cur;
        cur = n;
    }
    return cur;
}

Items::Item* Square::GenItem(bool falling, Items::ItemsTypes itemType, int color) {
    auto* f = field.Get();
    if (!f || !f->context->genItem) return nullptr;
    return f->context->genItem(*this, falling, itemType, color);
}

std::vector<std::string> Square::GetBlockTemplates(SquareTypes kind) {
    const std::string path = BlockKinds::Of(kind).TemplatePath();
    if (!Platform::Templates::Has(path)) return {};
    // The layer list sits on a component of the template, so a temporary instance is made just to
    // read it.
    auto* probe = Platform::Templates::Instantiate(path);
    if (!probe) return {};
    std::vector<std::string> out;
    // A layered template gives the paths listed in its component; any other template is its own
    // single layer.
    if (auto* layered = probe->GetComponent<LayeredBlock>())
        out = layered->layers;
    else
        out.push_back(path);
    // Removed at once rather than queued, so the probe does not outlive this call. The paths were
    // copied out before.
    Platform::Object::DestroyImmediate(probe);
    return out;
}

void Square::OnDestroy() {
    // The pending reset of destroyIteration captures a bare `this`, so it must not run after the
    // cell is gone.
    CancelInvoke();
}

}  // namespace Toffola::Scripts::Blocks

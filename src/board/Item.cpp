/*
 * Runs one board piece from creation to removal: dragging, swapping, falling, matching, changing
 * kind and being destroyed. Update watches a drag and looks for a fall; longer work runs in
 * routines, guarded by flags such as falling, needFall, fallingID and destroying. A fall claims
 * its target square before the picture moves, and the landing then looks for matches and destroys
 * the groups it finds. The setters of colour, kind, square and state also refresh the copies kept
 * in the board's cells and wake Update. Pieces are reused, so InitItem must clear whatever an
 * earlier use left behind.
 */
#include "board/Item.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

#include "board/BoardCell.h"
#include "board/FieldBoard.h"
#include "board/IColorableComponent.h"
#include "board/ItemLevel.h"
#include "board/ItemLineScan.h"
#include "board/ItemMatchFinder.h"
#include "board/ItemSplash.h"
#include "board/LevelData.h"
#include "board/Square.h"
#include "board/Switching.h"
#include "platform/animation/Animator.h"
#include "platform/animation/TimelinePlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Random.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/RaycastHit2D.h"

namespace Toffola::Scripts::Items {

using Blocks::Square;
using Platform::Vector2;
using Platform::Vector3;

namespace {

constexpr float kTowardsViewer = -0.2f;  // items are drawn in front of their squares
// Measured in world units, because GetMousePosition converts the pointer through the camera.
constexpr float kDragThreshold = 0.1f;
// Pointer positions come through the camera's float transform; a drag of exactly the threshold
// must not tip over it by rounding.
constexpr float kDragTolerance = 1e-4f;

ItemLevel* Host() {
    return ItemLevel::THIS;
}
// Without a level host nothing counts as playing, so StaticBeforePlay then holds for each item
// marked StaticOnStart.
bool IsPlaying() {
    return Host() && Host()->IsPlaying();
}
// Falling is held by the controller or, for a field outside play, by its own context.
bool FallHeld(const Item& item) {
    if (Host() && Host()->StopFall()) return true;
    auto* f = item.field.Get();
    return f && f->context && f->context->StopFall();
}

Vector3 InFront(const Vector3& p) {
    return {p.x, p.y, kTowardsViewer};
}
Vector3 PositionOf(const Square* s) {
    return s ? s->transform()->position() : Vector3{};
}
Vector3 DirectionOf(const Square* s) {
    return {static_cast<float>(s->direction.x), static_cast<float>(s->direction.y), 0.0f};
}
// Ignores z: items rest at -0.2 but move at 0 while falling, which must not lengthen a leg.
float Flat2D(const Vector3& a, const Vector3& b) {
    return Vector2::Distance({a.x, a.y}, {b.x, b.y});
}
bool SameDirection(const Vector3& a, const Vector3& b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
}
// Drops z before normalizing, so that drawing depth cannot tilt a direction used for comparison or
// for the ray.
Vector3 Flat(const Vector3& v) {
    return Vector3{v.x, v.y, 0.0f}.normalized();
}

// Null for an item without a field. Once a field is set, its context must be set too, as it is
// read without a test.
const Level::LevelData* LevelOf(const Item& item) {
    auto* f = item.field.Get();
    return f ? f->context->levelData.get() : nullptr;
}

}  // namespace

Item::Waypoint::Waypoint(Vector3 position, Square* sq)
    : destPosition(position), square(sq), instant(sq && sq->teleportOrigin) {}

// --- Life cycle ------------------------------------------------------------------------------

void Item::Awake() {
    // The set-up must run once: a second pass would record a pose already changed by animation as
    // the default that ResetAnimTransform restores.
    if (createdOnce_) return;
    createdOnce_ = true;
    colorableComponent = GetComponentInChildren<IColorableComponent>(true);
    director = GetComponentInChildren<Platform::TimelinePlayer>(true);
    anim = GetComponentInChildren<Platform::Animator>(true);
    instanceID = static_cast<std::int32_t>(GetInstanceID());
    gameObject()->name =
        "item " + std::string(ItemsTypesNames.Name(currentType)) + std::to_string(instanceID);
    if (gameObject()->childCount() > 0) {
        Platform::Transform* node = gameObject()->GetChild(0)->transform();
        itemAnimTransform = node;
        defaultTransformPosition = node->localPosition();
        defaultTransformScale = node->localScale();
        defaultTransformRotation = node->localRotation();
    }
    // Renderers assigned beforehand are kept; only an empty list is filled from the children. The
    // first live entry is the one GetSpriteRenderer returns.
    if (sprRenderer.empty())
        for (auto* r : GetComponentsInChildren<Platform::SpriteRenderer>(true))
            sprRenderer.emplace_back(r);
    // Without a colour component the instance id serves as the colour, so two such items do not
    // compare as the same colour.
    if (!colorableComponent) AssignColor(instanceID);
}

void Item::OnEnable() {
    InitItem();
}

// An item that starts with a pending kind change is put straight onto its square and marked as not
// falling.
void Item::Start() {
    if (nextType != ItemsTypes::NONE) {
        if (auto* sq = square.Get()) transform()->SetPosition(InFront(PositionOf(sq)));
        SetFalling(false);
    }
}

void Item::Update() {
    COLORView = color;
    ItemLevel* host = Host();
    if (dragThis && !(host && host->FindMatchesStarted())) {
        // Start minus current, so the delta points against the pointer's movement. Dragging right
        // from x 1.0 to 1.3 gives -0.3; NeighborTowards undoes the reversal.
        deltaPos = mousePos - GetMousePosition();
        // A direction is chosen once per drag; ResetDrag sets it back to zero and so allows the
        // next choice.
        if (switchDirection == Vector3::zero()) SwitchDirection(deltaPos);
    }
    if (!falling && square && !(host && host->IsRegenLevel())) LookForFall();
    PauseUpdateIfIdle();
}

void Item::PauseUpdateIfIdle() {
#ifdef NDEBUG
    // Debug builds look every frame (LookForFall asserts what a skipped look would have found).
    auto* f = field.Get();
    // An item that is dragged, has no field, or may not pause has to keep its Update running.
    if (dragThis || !f || !UpdateMayPause()) return;
    const Square* sq = square.Get();
    const bool resting =
        sq && restingSince_ == f->CellChanges() && restingOn_ == sq && sq->field == f;
    // Two states need no Update: a falling item is moved by FallingCor, and a resting one was
    // found settled on a board that has not changed since.
    if (!falling && !resting) return;
    PauseUpdate(true);
    // Registers once per field. ResumeUpdate leaves sleepingOn_ set, so an item that wakes by
    // itself and pauses again is not added to the field's sleepers twice.
    if (sleepingOn_.Get() != f) {
        sleepingOn_ = f;
        f->AddSleeper(*this);
    }
#endif
}

void Item::ResumeUpdate() {
    PauseUpdate(false);
}

// Forgets the registration only if it belongs to this field, so the next pause registers again;
// Update resumes in either case.
void Item::WakeFrom(const Level::FieldBoard& f) {
    if (sleepingOn_.Get() == &f) sleepingOn_ = nullptr;
    ResumeUpdate();
}

void Item::LookForFall() {
    const Square* sq = square.Get();
    const Level::FieldBoard* f = field.Get();
    // The last look still holds if the field's change count, the item's square and that square's
    // field are all the same as then.
    const bool resting =
        f && restingSince_ == f->CellChanges() && restingOn_ == sq && sq->field == f;
#ifdef NDEBUG
    if (resting) return;
#endif
    const bool settled = CheckSquareBelow();
    // Debug builds always look, and a look that moved an item the board said was resting
    // means some change of the board did not count.
    assert(!resting || settled);
    // The count is read after the look, so changes the look itself made are included. 0 marks an
    // item that was not settled and must look again.
    restingSince_ = settled && f ? f->CellChanges() : 0;
    restingOn_ = sq;
}

// --- Item operations -------------------------------------------------------------------------

Platform::SpriteRenderer* Item::GetSprite() {
    return GetSpriteRenderer();
}

Platform::SpriteRenderer* Item::GetSpriteRenderer() {
    for (const auto& r : sprRenderer)
        if (r) return r.Get();
    return nullptr;
}

// Brings a new or reused item to its starting state. The animator stays off while transforms and
// flags are reset, and is switched on again once the pose recorded by Awake is back.
void Item::InitItem() {
    if (anim) {
        if (currentType == ItemsTypes::PACKAGE) anim->SetBool("package_idle", true);
        if (currentType == ItemsTypes::INGREDIENT) {
            anim->SetBool("ingredient_idle", true);
            anim->SetFloat("ingredient_offset", Platform::Random::Range(0.0f, 1.0f));
        }
        anim->SetEnabled(false);
        anim->Rebind();
        anim->ResetTrigger("disappear");
    }
    destroyRoutineStarted = false;
    sliding = false;  // a slide cut short when the item left the board ends here
    // Forgets the rest found in an earlier use, so the first Update really looks for a fall.
    restingSince_ = 0;
    ResumeUpdate();
    if (gameObject()->childCount() > 0) {
        Platform::Transform* first = gameObject()->GetChild(0)->transform();
        first->SetLocalScale(Vector3::one());
        first->SetLocalPosition(Vector3::zero());
    }
    globalExplEffect = false;
    StartCoroutine(BackgroundCor());
    HideSprites(false);
    SetDestroying(false);
    SetFalling(false);
    destroyNext = false;
    tutorialItem = false;
    previousSquare = nullptr;
    switchDirection = Vector3::zero();
    SetDragThis(false);
    fallingID = 0;
    debugType = currentType;
    ResetAnimTransform();
    if (anim) anim->SetEnabled(true);
    marmaladeTarget = nullptr;

    const auto* level = LevelOf(*this);
    // In time-limited levels a plain item gets a plus-time marker when the draw gives 1 and the
    // template exists.
    if (level && level->limitType == Level::LIMIT::TIME && currentType == ItemsTypes::NONE &&
        Platform::Random::Range(0, 20) == 1 && Platform::Templates::Has(plusTime)) {
        int markers = 0;
        if (auto* f = field.Get())
            for (Item* other : f->GetItems())
                if (other->plusTimeObj) ++markers;
        // The markers on the field's items are counted first; with two already there, no more is
        // added.
        if (markers < 2) {
            if (auto* marker = Platform::Templates::Instantiate(plusTime, gameObject())) {
                marker->transform()->SetLocalPosition(Vector3::zero());
                plusTimeObj = marker;
            }
        }
    }
}

void Item::Check(Item*, Item*) {}

// The plain kind has no effect of its own: it just removes item1, or itself when item1 is null.
// DestroyCor calls this through the item's top interface, where other kinds can act differently.
void Item::Destroy(Item* item1, Item*) {
    (item1 ? item1 : this)->DestroyBehaviour();
}

bool Item::IsStaticOnStart() {
    return StaticOnStart;
}

bool Item::StaticBeforePlay() const {
    return StaticOnStart && !IsPlaying();
}

void Item::SetOrder(int i) {
    if (auto* r = GetSpriteRenderer()) r->sortingOrder = i;
}

std::vector<IItemInterface*> Item::GetItemInterfaces() {
    return GetComponentsInChildren<IItemInterface>(true);
}

// Puts the animated child back to the pose recorded by Awake and lets the pool take the object
// again. The flag is set even when there is no animated child.
void Item::ResetAnimTransform() {
    if (auto* node = itemAnimTransform.Get()) {
        node->SetLocalPosition(defaultTransformPosition);
        node->SetLocalScale(defaultTransformScale);
        node->SetLocalRotation(defaultTransformRotation);
    }
    canBePooled = true;
}

// Ends the protection that dontDestroyForThisCombine gives. The flag is polled every 0.3 s and
// cleared 0.5 s after it is seen, so protection lasts roughly 0.5 to 0.8 s. Setting it again
// during the 0.5 s wait does not extend it.
Platform::Routine Item::BackgroundCor() {
    while (true) {
        co_await Platform::WaitForSeconds(0.3f);
        if (dontDestroyForThisCombine) {
            co_await Platform::WaitForSeconds(0.5f);
            dontDestroyForThisCombine = false;
        }
    }
}

// --- Colour ----------------------------------------------------------------------------------

void Item::SetColor(int c) {
    // Goes through the colour component, which may refuse the colour; without a component the call
    // does nothing. AssignColor is the direct write.
    if (auto* component = colorableComponent.Get()) component->SetColor(c);
}

// Common path for the fields that CopyInto reads. Writing one of them directly would leave the
// board's cells with an old copy, and could leave a paused item asleep although its state had
// changed.
template <class T>
void Item::Keep(T& field, T value) {
    field = value;
    UpdateCells();
    ResumeUpdate();
}

void Item::AssignColor(int c) {
    Keep(color_, c);
}
void Item::SetCombinable(bool value) {
    Keep(combinable_, value);
}
void Item::SetFalling(bool value) {
    Keep(falling_, value);
}
void Item::SetDestroying(bool value) {
    Keep(destroying_, value);
}
void Item::SetCurrentType(ItemsTypes type) {
    Keep(currentType_, type);
}
void Item::SetSquare(Square* s) {
    Keep(square_, Platform::Ref<Square>(s));
}
// The drag flag is not copied into cells, so no refresh is needed. Starting a drag must wake
// Update, which follows the pointer; ending one need not.
void Item::SetDragThis(bool value) {
    dragThis_ = value;
    if (value) ResumeUpdate();
}

// Writes the item's colour, kind and state bits into a cell. During a move two cells can name the
// same item; kOnItsSquare is set just in the one whose square is the item's current square, which
// tells them apart.
void Item::CopyInto(Level::BoardCell& cell) const {
    cell.color = color_;
    cell.kind = currentType_;
    cell.state = static_cast<std::uint8_t>(
        (combinable_ ? Level::BoardCell::kCombinable : 0) |
        (falling_ ? Level::BoardCell::kFalling : 0) |
        (destroying_ ? Level::BoardCell::kDestroying : 0) |
        (square_.Get() == cell.square ? Level::BoardCell::kOnItsSquare : 0) |
        (Level::BoardCell::BreaksLines(currentType_) ? Level::BoardCell::kLineBreaker : 0));
}

void Item::UpdateCells() {
    for (const CellLink& link : cells_)
        CopyInto(*link.cell);
}

// Links the cell and the item both ways. Entering a cell that already names this item adds no
// second link and only refreshes the copy.
void Item::EnterCell(Level::FieldBoard& owner, Level::BoardCell& cell) {
    if (cell.item != this) {
        // Room for the usual two, so moving between squares allocates nothing.
        if (cells_.capacity() < 2) cells_.reserve(2);
        cells_.push_back({&owner, &cell});
        cell.item = this;
    }
    CopyInto(cell);
    ResumeUpdate();
}

// A cell that names another item is left alone, so a late release cannot empty a square someone
// else has taken.
void Item::LeaveCell(Level::BoardCell& cell) {
    if (cell.item != this) return;
    std::erase_if(cells_, [&](const CellLink& link) { return link.cell == &cell; });
    // Colour and kind keep their old values; the null item and zero state are what mark the cell
    // as empty.
    cell.item = nullptr;
    cell.state = 0;
    ResumeUpdate();
}

Item::~Item() {
    // Its squares read empty from now on: a change of the board like any other.
    for (const CellLink& link : cells_) {
        link.cell->item = nullptr;
        link.cell->state = 0;
        link.field->CellChanged();
    }
}

// The colour is drawn first, because the level data is then handed the item with its new colour to
// set its target.
void Item::GenColor() {
    if (auto* component = colorableComponent.Get()) component->RandomizeColor();
    if (auto* f = field.Get(); f && f->context->levelData)
        f->context->levelData->SetItemTarget(*this);
}

// The flag also makes ReplaceCurrentSquareToFalling claim a square without starting the fall. The
// separate sorting layer applies until the item claims a further square or lands.
void Item::JustCreatedItem(bool value) {
    justCreatedItem = value;
    for (const auto& r : sprRenderer)
        if (r) r->SetSortingLayerName(value ? "Item mask" : "Item");
}

void Item::Hide(bool hide) {
    gameObject()->SetActive(!hide);
}

void Item::HideSprites(bool hide) {
    for (const auto& r : sprRenderer)
        if (r) r->SetEnabled(!hide);
}

// --- Kind change -----------------------------------------------------------------------------

void Item::ChangeType(std::function<void(Item*)> callback, bool protect) {
    // Without a pending kind, or on an inactive object, the request is dropped and the callback is
    // not called.
    if (nextType == ItemsTypes::NONE || !gameObject()->activeInHierarchy()) return;
    StartCoroutine(ChangeTypeCor(std::move(callback), protect));
}

Platform::Routine Item::ChangeTypeCor(std::function<void(Item*)> callback, bool protect) {
    ItemLevel* host = Host();
    if (host && !host->IsPrepareGame()) host->PlaySound("appearStipedColorBomb");
    Square* sq = square.Get();
    // The replacement takes this item's colour. An item without a square cannot be replaced and
    // ends in the same branch as a failed creation, where the callback receives null.
    Item* made = sq ? sq->GenItem(false, nextType, color) : nullptr;
    if (!made) {
        // The kind could not be made (logged by the pool): this item stays as it is.
        NextType(ItemsTypes::NONE);
        if (callback) callback(nullptr);
        co_return;
    }
    made->dontDestroyForThisCombine = protect;
    made->transform()->SetPosition(transform()->position());
    made->debugType = made->currentType;
    // The new piece holds the square before its fall check, which moves whatever the square
    // holds: moved on, this piece would be left on a square once pooled, never to be refilled.
    sq->SetItem(made);
    made->CheckSquareBelow();
    // The fall check may have moved the new piece on, so its square is read again. It is snapped
    // into place only when not falling, since a running fall sets the position itself.
    if (Square* at = made->square.Get()) {
        at->SetItem(made);
        if (!made->falling) made->transform()->SetPosition(InFront(PositionOf(at)));
    }
    // Clearing the pending kind keeps CheckAndChangeTypes from converting this item a second time.
    NextType(ItemsTypes::NONE);
    sq->DestroyBlock();
    if (sq->Item() == this) sq->SetItem(nullptr);
    if (callback) callback(made);
    // Pooling this object ends this routine, so it comes after the callback.
    if (!destroying) ReturnToPool(gameObject());
    co_await Platform::WaitForSeconds(0.3f);
}

void Item::SetType(ItemsTypes type) {
    NextType(type);
    ChangeType({}, true);
}

// Starts each pending kind change on the field, during play only. Items being destroyed are passed
// over, and the pieces made are protected from the current combine.
void Item::CheckAndChangeTypes() {
    auto* f = field.Get();
    if (!f || !IsPlaying()) return;
    for (Item* it : f->GetItems())
        if (!it->destroying && it->nextType != ItemsTypes::NONE) it->ChangeType({}, true);
}

// --- Matching and swapping -------------------------------------------------------------------

std::vector<ItemMatch> Item::GetMatchesAround() {
    ItemLevel* host = Host();
    // Uses the level's match finder when there is one, otherwise a fresh line scan, so matching
    // also works without a host.
    ItemMatchFinder* finder = host ? host->MatchFinder() : nullptr;
    std::vector<ItemMatch> groups;
    if (finder) {
        groups = finder->GetMatchesAround(*this);
    } else {
        ItemLineScan scan;
        groups = scan.GetMatchesAround(*this);
    }
    // Each call reports its group count to the combo, zero included, so asking for matches is not
    // a plain query.
    if (host) host->AddCombo(static_cast<int>(groups.size()));
    return groups;
}

Item* Item::GetLeftItem() const {
    Square* n = square ? square->GetNeighborLeft() : nullptr;
    return n ? n->Item() : nullptr;
}

Item* Item::GetTopItem() const {
    Square* n = square ? square->GetNeighborTop() : nullptr;
    return n ? n->Item() : nullptr;
}

// Tells whether the swap partner makes a bonus swap. MULTICOLOR needs one combinable side or a
// second MULTICOLOR; other pairs need two special, combinable kinds that are not ingredients.
// MULTICOLOR with a combinable plain item counts, PACKAGE with a plain item does not.
bool Item::IsSwitchBonus() const {
    const Item* other = switchItem.Get();
    if (!other) return false;
    const ItemsTypes a = currentType, b = other->currentType;
    if ((a == ItemsTypes::MULTICOLOR || b == ItemsTypes::MULTICOLOR) &&
        (Combinable || other->Combinable))
        return true;
    if (a == ItemsTypes::MULTICOLOR && b == ItemsTypes::MULTICOLOR) return true;
    return a != ItemsTypes::NONE && b != ItemsTypes::NONE && a != ItemsTypes::INGREDIENT &&
           b != ItemsTypes::INGREDIENT && Combinable && other->Combinable;
}

// The order does not matter: either item may be the one that was dragged. Without a swap partner
// the answer is false.
bool Item::ContainsBoth(ItemsTypes type1, ItemsTypes type2) const {
    const Item* other = switchItem.Get();
    if (!other) return false;
    return (currentType == type1 && other->currentType == type2) ||
           (currentType == type2 && other->currentType == type1);
}

// Takes the reversed drag direction, so positive x means the left neighbour and positive y the
// bottom one. With a zero direction the neighbour already stored is returned.
Square* Item::NeighborTowards(Vector3 dir) const {
    Square* sq = square.Get();
    if (!sq) return nullptr;
    if (dir.x > 0.5f) return sq->GetNeighborLeft();
    if (dir.x < -0.5f) return sq->GetNeighborRight();
    if (dir.y > 0.5f) return sq->GetNeighborBottom();
    if (dir.y < -0.5f) return sq->GetNeighborTop();
    return neighborSquare.Get();
}

void Item::SwitchDirection(Vector3 delta) {
    deltaPos = delta;
    // A drag of 0.1 or less is ignored, with the tolerance moving the limit to 0.1001. Longer
    // drags block further dragging on the host until ResetDrag or the swap routine takes over.
    if (Vector2{delta.x, delta.y}.magnitude() <= kDragThreshold + kDragTolerance) return;
    if (ItemLevel* host = Host()) host->SetDragBlocked(true);
    switchItem = nullptr;
    const float ax = std::abs(delta.x), ay = std::abs(delta.y);
    // The longer axis wins: a delta of (-0.3, 0.1) gives x = -1 and so the right neighbour. An
    // exact diagonal sets neither axis.
    if (ax > ay)
        switchDirection.x = delta.x > 0 ? 1.0f : -1.0f;
    else if (ay > ax)
        switchDirection.y = delta.y > 0 ? 1.0f : -1.0f;
    neighborSquare = NeighborTowards(switchDirection);
    switchItem = neighborSquare ? neighborSquare->Item() : nullptr;
    Item* other = switchItem.Get();
    // The swap runs on the host's runner and not on this item, because pooling an item ends the
    // routines it runs. With no runner, or a partner that cannot leave its square, the drag is
    // reset.
    Platform::Behaviour* runner = Host() ? Host()->RoutineHost() : nullptr;
    if (other && other->square && other->square->GetSubSquare()->CanGoOut() && runner)
        runner->StartCoroutine(Switching::Run(this));
    else
        ResetDrag();
}

void Item::ResetDrag() {
    SetDragThis(false);
    switchDirection = Vector3::zero();
    neighborSquare = nullptr;
    switchItem = nullptr;
    if (ItemLevel* host = Host()) host->SetDragBlocked(false);
}

// World position with z set to 0, so that differences between two readings are flat. Without a
// main camera the raw screen position is returned.
Vector3 Item::GetMousePosition() {
    Vector3 screen = Platform::Input::mousePosition();
    Platform::Camera* cam = Platform::Camera::main();
    Vector3 world = cam ? cam->ScreenToWorldPoint(screen) : screen;
    world.z = 0.0f;
    return world;
}

Platform::Routine Item::DirectionAnimation(std::function<void()> callback) {
    constexpr float kDuration = 0.5f;
    // The item and its child are held by references that can be tested, as either may be gone when
    // the routine resumes after a frame.
    Platform::Ref<Item> self = this;
    Platform::Ref<Platform::Transform> node = itemAnimTransform;
    const Vector3 start = node ? node->localPosition() : Vector3{};
    const Vector3 target = square ? start + DirectionOf(square.Get()) * 0.1f : start;
    const float began = Platform::Time::time();
    auto still = [&] {
        return self && self->square && !self->falling && !self->needFall && !self->destroying &&
               !self->destroyNext && !(Host() && Host()->DragBlocked());
    };
    // Any fall, destruction or blocked drag ends the nudge early; the child still returns to its
    // start position below.
    while (still()) {
        const float elapsed = Platform::Time::time() - began;
        if (elapsed > kDuration) break;
        // Out to the target at half time and back.
        const float t = elapsed / kDuration;
        // With 0.5 s in all, the child is halfway out at 0.125 s, at the target at 0.25 s and
        // halfway back at 0.375 s.
        if (node)
            node->SetLocalPosition(Vector3::Lerp(start, target, t < 0.5f ? t * 2 : 2 - t * 2));
        // After 0.05 s the callback runs every frame, and once more at the end, so it must
        // tolerate repeated calls.
        if (elapsed > kDuration / 10 && callback) callback();
        co_await Platform::NextFrame{};
    }
    if (node) node->SetLocalPosition(start);
    if (callback) callback();
}

// --- Falling ---------------------------------------------------------------------------------

bool Item::CheckSquareBelow() {
    // The result is true when the item has nowhere to go. The straight fall is tried first; a
    // diagonal slide is considered only if that left the item neither falling nor due to fall.
    bool settled = !falling;
    if (!falling)
        if (Square* sq = square.Get()) settled = sq->CheckFallOut() && settled;
    if (!needFall && !falling) return CheckNearEmptySquares() && settled;
    return false;
}

// Moves the claim before the picture: the target names this item first, then the old square is
// released if it still names it. The item is thus never without a square in between. For a just
// created item only needFall is set, and the fall has to be started separately.
void Item::ReplaceCurrentSquareToFalling(Square* target) {
    if (!target) return;
    Square* from = square.Get();
    target->SetItem(this);
    if (from && from->Item() == this) from->SetItem(nullptr);
    previousSquare = from;
    SetSquare(target);
    needFall = true;
    if (!justCreatedItem) StartFallingTo(GenerateWaypoints(target));
}

std::vector<Item::Waypoint> Item::GenerateWaypoints(Square* targetSquare) {
    std::vector<Waypoint> path;
    auto* f = field.Get();
    if (!targetSquare) return path;
    // Copies the field's path into the item's own waypoints and flattens z, as the fall sets the
    // depth itself.
    auto convert = [&](const std::vector<Level::FieldBoard::Waypoint>& from) {
        for (const auto& w : from)
            path.emplace_back(Vector3{w.destPosition.x, w.destPosition.y, 0.0f}, w.square.Get());
    };
    // The path from the square just left is preferred, then one from the target's enter square. If
    // both are empty the item goes straight to the target.
    if (f && previousSquare) convert(f->GetWaypoints(previousSquare.Get(), targetSquare));
    if (f && path.empty() && !targetSquare->isEnterPoint && targetSquare->enterSquare)
        convert(f->GetWaypoints(targetSquare->enterSquare.Get(), targetSquare));
    if (path.empty()) {
        const Vector3 at = InFront(PositionOf(targetSquare));
        path.emplace_back(at, nullptr);
        path.emplace_back(at, nullptr);
    }
    return path;
}

void Item::StartFallingTo(std::vector<Waypoint> waypoints) {
    // StartFallingTo refuses an item that is already falling, does not need to fall, or still has
    // a fall routine. Callers must therefore set needFall first.
    if (falling || !needFall || fallingID != 0) return;
    SetFalling(true);
    StartCoroutine(FallingCor(std::move(waypoints), true, {}));
}

// A slide goes in a straight line from the current position to the square already claimed, without
// asking the field for a path. Unlike StartFallingTo it also refuses an item being destroyed.
void Item::StartFallingSides() {
    if (falling || !needFall || destroying || fallingID >= 1 || !square) return;
    std::vector<Waypoint> path;
    path.emplace_back(transform()->position(), nullptr);
    path.emplace_back(PositionOf(square.Get()), nullptr);
    SetFalling(true);
    StartCoroutine(FallingCor(std::move(path), true, {}));
}

// An item that ends its fall without being the one its square names has no place on the board, so
// it is removed.
void Item::StopFallFinished() {
    SetFalling(false);
    Square* sq = square.Get();
    if (!sq || sq->Item() != this) DestroyBehaviour();
}

void Item::TeleportationEffect(Square* sq) {
    // The teleport's own animation, when its square carries one; the fall does not wait for it.
    if (auto* player = sq->GetComponentInChildren<Platform::TimelinePlayer>()) player->Play();
}

bool Item::MustWaitBehind(const Vector3& startPos, const Vector3& destPos) {
    Square* own = square.Get();
    if (!own) return false;
    const Vector3 pos = transform()->position();
    const Vector3 dir = Flat(destPos - startPos);
    // Only a leg straight into the own square, along its fall direction, can wait: test that
    // before paying for the ray.
    const Vector3 toSquare = Flat(PositionOf(own) - startPos);
    if (!SameDirection(dir, toSquare) || !SameDirection(dir, DirectionOf(own))) return false;
    std::array<Platform::RaycastHit2D, 2> hits{};
    static const int kItemMask = Platform::LayerMask::GetMask({"Item"});
    // The ray starts 0.5 behind the item's centre and is 0.8 long, so it reaches 0.3 ahead of the
    // centre.
    const Vector3 origin = pos - dir * 0.5f;
    const int n = Platform::Physics2D::RaycastNonAlloc({origin.x, origin.y}, {dir.x, dir.y}, hits,
                                                       0.8f, kItemMask);
    Item* other = nullptr;
    for (int i = 0; i < n && !other; ++i) {
        auto* hitItem = hits[static_cast<std::size_t>(i)].collider
                            ? hits[static_cast<std::size_t>(i)].collider->GetComponent<Item>()
                            : nullptr;
        // The ray starts behind the item, so it may also find the item following this one;
        // only an item ahead can be waited for (two items waiting on each other never move).
        if (hitItem && hitItem != this &&
            Vector3::Dot(Flat(hitItem->transform()->position() - pos), dir) > 0.0f)
            other = hitItem;
    }
    // A resting item ahead is not waited for, as it may never move away and the wait would not
    // end.
    if (!other || !other->falling) return false;
    // Wait only behind an item heading further along the same way.
    Square* theirs = other->square.Get();
    return theirs && Flat2D(pos, PositionOf(own)) < Flat2D(pos, PositionOf(theirs)) &&
           theirs->direction == own->direction;
}

Platform::Routine Item::FallingCor(std::vector<Waypoint> waypoints, bool animate,
                                   std::function<void()> callback) {
    // fallingID allows one fall routine at a time; it must be back at 0 before another can start.
    if (fallingID >= 1) co_return;
    fallingID = 1;
    ItemLevel* host = Host();
    if (host) host->FindMatches();
    needFall = false;
    SetFalling(true);
    auto now = [] { return Platform::Time::time(); };
    Vector3 destPos = waypoints.empty() ? InFront(PositionOf(square.Get()))
                                        : InFront(waypoints.back().destPosition);
    float startTime = now();
    Vector3 startPos = transform()->position();
    float distance = waypoints.empty() ? 0.0f : Flat2D(startPos, waypoints.front().destPosition);
    const int sideFall = 2;
    float pauseTime = now();
    float totalPauseTime = 0.0f;
    bool fallStopped = false;
    // Waits are named so that the routine's frame holds them across the suspension.
    Platform::WaitWhile whileHeld([this] { return FallHeld(*this); });
    // A held fall waits here before its clock starts, so the speed curve begins at zero when the
    // hold ends.
    co_await whileHeld;

    float startTimeGlobal = now();
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        const Waypoint waypoint = waypoints[i];  // the list may grow below
        destPos = InFront(waypoint.destPosition);
        startPos = transform()->position();
        distance = Flat2D(startPos, destPos);
        // Legs shorter than 0.2 are skipped, which also keeps the division by distance below away
        // from zero.
        if (distance < 0.2f) continue;
        startTime = now();
        float fracJourney = 0.0f;
        if (Square* ws = waypoint.square.Get();
            ws && (ws->teleportDestination || ws->teleportOrigin))
            TeleportationEffect(ws);
        // A leg ends at 90 percent, and the next one starts from wherever the item is. The small
        // rest after the last leg is closed when the landing sets the exact position.
        while (fracJourney < 0.9f) {
            if (FallHeld(*this)) {
                fallStopped = true;
                pauseTime = now();
                co_await whileHeld;
            }
            if (fallStopped && !FallHeld(*this)) {
                fallStopped = false;
                totalPauseTime += now() - pauseTime;
                startTime += totalPauseTime;
                startTimeGlobal += totalPauseTime;
            }
            // The curve takes the time since the whole fall began, so speed carries over from one
            // waypoint to the next, while progress is timed per leg.
            const float curve = host ? host->FallingCurve(now() - startTimeGlobal) : 1.0f;
            const float speed = curve * static_cast<float>(sideFall);
            // While waiting, the leg's start point and both clocks are moved to the present.
            // Otherwise the waiting time would count as travel and the item would jump forward.
            if (MustWaitBehind(startPos, destPos)) {
                startPos = transform()->position();
                startTimeGlobal = startTime = now();
                co_await Platform::WaitForEndOfFrame{};
                continue;
            }
            // With a curve value of 1 the speed is 2. On a leg of 1.2 the item is halfway at 0.3
            // s, where it may claim the next square, and the leg ends at 0.54 s.
            fracJourney = speed * (now() - startTime) / distance;
            const Vector3 at = Vector3::Lerp(startPos, destPos, fracJourney);
            transform()->SetPosition({at.x, at.y, 0.0f});
            if (fracJourney < 1.0f) co_await Platform::WaitForEndOfFrame{};

            Square* own = square.Get();
            // The distance is measured to the exit itself: the item may already have claimed
            // squares beyond it, and measuring to those would throw an item that is about to
            // step through an adjacent exit back to the square behind the exit.
            Square* exit = waypoint.square.Get();
            if (waypoint.instant && own && exit &&
                Flat2D(transform()->position(), PositionOf(exit)) > 2.0f) {
                // Through a teleport the item reappears one square before the exit and falls in.
                const Level::IntVector2 back = exit->GetReverseDirection();
                auto* f = field.Get();
                const float h = f ? f->squareHeight : 1.2f;
                // With an exit at (3, 4), a reverse direction of (0, 1) and a height of 1.2, the
                // item reappears at (3, 5.2).
                transform()->SetPosition({destPos.x + static_cast<float>(back.x) * h,
                                          destPos.y + static_cast<float>(back.y) * h,
                                          kTowardsViewer});
                JustCreatedItem(true);
                // needFall, falling and fallingID must all be reset before StartFallingTo, which
                // would otherwise refuse the new fall. This routine then ends and leaves the item
                // to the new one.
                needFall = true;
                SetFalling(false);
                fallingID = 0;
                StartFallingTo({Waypoint(PositionOf(own), own)});
                co_return;
            }
            Square* next = own ? own->nextSquare.Get() : nullptr;
            if (fracJourney >= 0.5f && next && !next->Item() && next->IsFree()) {
                // Claim the free square ahead while still moving.
                JustCreatedItem(false);
                // The own square is freed and the next one taken from the halfway point on. The
                // added waypoint lets the item run on without landing, and the freed square can be
                // filled behind it.
                own->SetItem(nullptr);
                next->SetItem(this);
                SetSquare(next);
                waypoints.emplace_back(InFront(PositionOf(next)), next);
            }
        }
    }

    // Landing.
    JustCreatedItem(false);
    // The square the fall started from is released if it still names this item.
    if (Square* prev = previousSquare.Get(); prev && prev->Item() == this) prev->SetItem(nullptr);
    destPos = waypoints.empty() ? InFront(PositionOf(square.Get()))
                                : InFront(waypoints.back().destPosition);
    PlayDestroyAnimation("stop");
    // The distance is that of the last waypoint examined, even one skipped as too short, so the
    // sound needs a final leg longer than 0.5.
    if (distance > 0.5f && animate && host) host->PlaySound("drop");
    fallingID = 0;
    StopFallFinished();
    Platform::WaitUntil arrived([this] { return !falling; });
    co_await arrived;
    co_await Platform::WaitForSeconds(host ? host->WaitAfterFall() : 0.0f);
    // The square below may have become free in the meantime. If this starts a new fall, the exact
    // position is not set, since that would pull the moving item back.
    CheckSquareBelow();
    if (callback) callback();
    if (!falling) transform()->SetPosition(destPos);
    // A fall started by the check above owns the item from here.
    if (needFall || falling) co_return;
    ResetAnimTransform();
    co_await Platform::WaitForSeconds(0.2f);
    // The item may have moved on during the wait: its new fall will look for matches.
    if (needFall || falling || destroying) co_return;
    LandingCheck();
    OnStopFall();
}

// Looks for matches once the item has come to rest, then destroys the groups found and reports
// their squares to the level's target.
void Item::LandingCheck() {
    Square* own = square.Get();
    if (!own) return;
    for (Square* n : own->GetAllNeghborsCross()) {
        Item* it = n->Item();
        if (it && it->falling && it->color == color) return;  // that item will look
    }
    std::vector<ItemMatch> groups = GetMatchesAround();
    std::vector<Square*> squares;
    // The next kind is set before any item is destroyed, because DestroyCor reads it to decide
    // whether to show the plain splash. Only groups that contain this item count.
    for (const auto& g : groups)
        if (g.Contains(this)) NextType(g.nextType);
    for (const auto& g : groups)
        for (const auto& ref : g.items)
            if (Item* it = ref.Get()) {
                // The square is noted before DestroyItem is called, as destruction can take the
                // item off it.
                if (it->square) squares.push_back(it->square.Get());
                it->DestroyItem(false, true);
            }
    const auto* level = LevelOf(*this);
    if (level && level->targetObject && !squares.empty())
        level->targetObject->CheckSquares(squares);
}

bool Item::CheckNearEmptySquares() {
    Square* own = square.Get();
    auto* f = field.Get();
    if (!own || !f || !own->CanGoOut()) return true;
    const Level::IntVector2 d = own->direction;
    // The two squares diagonally ahead, the one to the right of the fall direction first.
    std::array<Level::IntVector2, 2> offsets{};
    // A direction's y and the row number run opposite ways. An item at column 3, row 4 with
    // direction (0, -1) uses the last case and tries column 4, row 5, then column 2, row 5.
    if (d == Level::IntVector2{0, 1})
        offsets = {{{-1, -1}, {1, -1}}};
    else if (d == Level::IntVector2{-1, 0})
        offsets = {{{-1, 1}, {-1, -1}}};
    else if (d == Level::IntVector2{1, 0})
        offsets = {{{1, -1}, {1, 1}}};
    else
        offsets = {{{1, 1}, {-1, 1}}};
    for (const auto& o : offsets) {
        Square* s = f->GetSquare(own->col + o.x, own->row + o.y);
        // Runs every frame for every resting item and nearly always finds both squares taken:
        // the cheap tests first, the walks up the fall sequence and the hold only for a
        // square the item could really slide into.
        if (!s || s->IsNone() || !s->CanGoInto() || s->Item()) continue;
        if (s->IsItemAbove() || !GetBarrierBefore(s)) continue;
        // Being held is not being settled: returning false keeps LookForFall from recording a
        // rest, so the item looks again after the hold.
        if (FallHeld(*this)) return false;
        if (CheckNearSquare(false, s)) return false;
    }
    return true;
}

// Tells whether the empty square is cut off from its supply, so that sliding in does not take the
// place of an item falling straight. A square that is not free, or one with no linked square
// before it, cuts it off; reaching a free enter point means it is still fed. A sequence holding no
// other square counts as cut off.
bool Item::GetBarrierBefore(Square* checkingSquare) const {
    bool any = false;
    for (const auto& ref : checkingSquare->sequenceBeforeThisSquare) {
        Square* s = ref.Get();
        if (!s || s == checkingSquare) continue;
        any = true;
        if (!s->IsFree()) return true;
        if (s->isEnterPoint) return false;
        if (!s->linkedEnterSquare) return true;
    }
    return !any;
}

// Repeats the tests on the target before claiming it and returns true if the item moved. Otherwise
// the caller's flag is passed back unchanged.
bool Item::CheckNearSquare(bool nearEmptySquareDetected, Square* s) {
    if (!s->IsNone() && s->CanGoInto() && !s->Item() && !falling && !s->GetItemAbove()) {
        Square* old = square.Get();
        if (old && old->Item() == this) old->SetItem(nullptr);
        previousSquare = old;
        s->SetItem(this);
        // needFall and the new square must both be set before StartFallingSides, which does
        // nothing without them.
        needFall = true;
        SetSquare(s);
        StartFallingSides();
        return true;
    }
    return nearEmptySquareDetected;
}

// --- Destruction -----------------------------------------------------------------------------

void Item::DestroyItem(bool showScore, bool particles, Item* exploded, bool explEffect) {
    if (!gameObject()->activeInHierarchy()) return;
    Square* sq = square.Get();
    // A wire block takes the hit in the item's place: the block is damaged and the item stays.
    if (sq && sq->GetSubSquare()->type == Level::SquareTypes::WireBlock) {
        sq->DestroyBlock();
        StopDestroy();
        return;
    }
    explodedItem = exploded;
    // Protection from this combine or move, and a pending fall, stop an ordinary match only. A hit
    // that names an exploding item, or a target object that is still active, gets through.
    const bool claimedByFly = marmaladeTarget && marmaladeTarget->activeInHierarchy();
    if (!exploded && !claimedByFly &&
        (dontDestroyForThisCombine || dontDestroyOnThisMove || needFall)) {
        StopDestroy();
        return;
    }
    if (!Explodable()) {
        StopDestroy();
        return;
    }
    // Ingredients leave the board only where their fall ends.
    if (currentType == ItemsTypes::INGREDIENT && sq && sq->nextSquare) return;
    if (destroying) return;
    // Set before the routine starts, so a second hit on the same item returns at the test above
    // and cannot score twice.
    SetDestroying(true);
    if (ItemLevel* host = Host()) host->FindMatches();
    if (!destroyRoutineStarted) StartCoroutine(DestroyCor(showScore, particles, explEffect));
}

// Clears the marks of a refused destruction, so that a later hit can start afresh.
void Item::StopDestroy() {
    destroyNext = false;
    SetDestroying(false);
    destroyRoutineStarted = false;
}

Platform::Routine Item::DestroyCor(bool showScore, bool particles, bool explEffect) {
    destroyRoutineStarted = true;
    // The exploding item becomes the swap partner, where the kind's own code can find it.
    if (explodedItem) switchItem = explodedItem;
    // The plus-five marker's behaviour (the bonus code's) takes its cue while still attached.
    if (auto* marker = plusTimeObj.Get()) marker->SendAnimationEvent("Destroy");
    ItemLevel* host = Host();
    if (host) host->PlaySound("destroy");
    const auto* level = LevelOf(*this);
    // The target is told while the item still has its kind, colour and square.
    if (level && level->targetObject) {
        Item* self = this;
        level->targetObject->CheckItems(std::span<Item* const>(&self, 1));
    }
    const Vector3 at = transform()->position();
    if (explEffect || globalExplEffect) ItemSplash::ShowReplace(at);
    // The plain splash is for ordinary items that are not about to become another kind, and for
    // SPIRAL.
    if (particles && ((currentType == ItemsTypes::NONE && nextType == ItemsTypes::NONE) ||
                      currentType == ItemsTypes::SPIRAL)) {
        PlayDestroyAnimation("destroy");
        ItemSplash::Show("FireworkSplash", at, color);
    }
    if (host) {
        if (showScore) host->ShowPopupScore(scoreForItem, at, color);
        // The score is added whether or not the popup is shown.
        host->AddScore(scoreForItem);
    }
    if (anim) anim->SetEnabled(false);
    co_await Platform::WaitForFixedUpdate{};
    // Hands over to the kind's own effect after one physics step; a plain item is simply removed.
    GetTopItemInterface()->Destroy(this, nullptr);
}

// Removes the item without the tests, score, sound or target report of DestroyItem, so protection
// does not stop it.
void Item::SmoothDestroy() {
    if (gameObject()->activeInHierarchy()) StartCoroutine(SmoothDestroyCor());
}

Platform::Routine Item::SmoothDestroyCor() {
    PlayDestroyAnimation("destroy");
    if (currentType == ItemsTypes::MULTICOLOR)
        ItemSplash::Show("FireworkSplashMulticolor", transform()->position(), -1);
    co_await Platform::WaitForSeconds(0.5f);
    // The square stays taken for the 0.5 s of the animation, so nothing falls into it early. It is
    // released only if it still names this item.
    if (Square* sq = square.Get(); sq && sq->Item() == this) sq->SetItem(nullptr);
    HideSprites(true);
    DestroyBehaviour();
}

// Fires whichever animator trigger is named, not just destruction: a landing uses it for "stop".
// Without an animator it does nothing.
void Item::PlayDestroyAnimation(const std::string& animName) {
    if (anim) anim->SetTrigger(animName);
}

}  // namespace Toffola::Scripts::Items

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/IItemInterface.h"
#include "board/IPoolable.h"
#include "board/ItemBehaviourBase.h"
#include "board/ItemForEditor.h"
#include "board/ItemMatch.h"
#include "board/ItemsTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/routines/Routine.h"

namespace Toffola::Platform {
class Animator;
class GameObject;
class Renderer;
class SpriteRenderer;
class TimelinePlayer;
class Transform;
}  // namespace Toffola::Platform
namespace Toffola::Scripts::Level {
class FieldBoard;
struct BoardCell;
}  // namespace Toffola::Scripts::Level
namespace Toffola::Scripts::Blocks {
class Square;
}

namespace Toffola::Scripts::Items {

class IColorableComponent;

// An item on the board: a coloured piece or a bonus piece. It looks after itself every frame
// (the drag, moving on when the square ahead frees up), swaps with a neighbour, falls along its
// path of squares and is destroyed through DestroyItem. The kinds derive from it; the plain
// piece is ItemSimple.
class Item : public ItemBehaviourBase, public IItemInterface, public System::IPoolable {
  public:
    // One step of a fall path; `instant` marks a teleport exit.
    struct Waypoint {
        Platform::Vector3 destPosition;
        Platform::Ref<Blocks::Square> square;
        bool instant = false;

        Waypoint() = default;
        Waypoint(Platform::Vector3 position, Blocks::Square* sq);
    };

    std::int32_t instanceID = 0;
    bool CombinableWithBonus = true;
    int scoreForItem = 10;
    std::vector<Platform::Ref<Platform::SpriteRenderer>> sprRenderer;  // the item's pictures
    Platform::Ref<Blocks::Square> previousSquare;
    bool needFall = false;
    Platform::Ref<Level::FieldBoard> field;
    // Set while the player drags this item (SetDragThis: a dragged item's Update never sleeps).
    const bool& dragThis = dragThis_;
    Platform::Ref<Platform::GameObject> marmaladeTarget;
    Platform::Vector3 mousePos;
    Platform::Vector3 deltaPos;
    Platform::Vector3 switchDirection;
    Platform::Ref<Blocks::Square> neighborSquare;
    Platform::Ref<Item> switchItem;
    // Set while a swap slides this item (to its partner's square and, when refused, back): a
    // second swap of it then would start from where the slide has got to and leave it off its
    // square, where it never falls.
    bool sliding = false;
    ItemsTypes nextType = ItemsTypes::NONE;
    ItemsTypes debugType = ItemsTypes::NONE;
    Platform::Ref<Platform::Transform> itemAnimTransform;
    int orderInSequence = 0;
    bool canBePooled = true;
    int COLORView = 0;
    int COLOR = 0;
    Platform::Ref<Platform::Animator> anim;
    bool animationFinished = false;
    float xScale = 1.0f;
    float yScale = 1.0f;
    bool tutorialItem = false;
    bool tutorialUsableItem = false;
    bool globalExplEffect = false;
    bool destroyNext = false;
    bool dontDestroyOnThisMove = false;
    std::shared_ptr<ItemForEditor> itemForEditor;
    bool dontDestroyForThisCombine = false;
    Platform::Ref<Platform::TimelinePlayer> director;
    std::string plusTime = "PlusTime";  // template of the plus-five marker (time levels)
    Platform::Ref<Platform::GameObject> plusTimeObj;
    int fallingID = 0;
    Platform::Vector3 defaultTransformPosition;
    Platform::Vector3 defaultTransformScale{1.0f, 1.0f, 1.0f};
    float defaultTransformRotation = 0.0f;
    Platform::Ref<IColorableComponent> colorableComponent;
    Platform::Ref<Item> explodedItem;
    bool destroyRoutineStarted = false;

    // What the board queries read of an item, also copied into the cells it sits in: read here,
    // written only through the setters below, which keep those copies current.
    // The colour: the colour component's, kept in step with it; for a colourless item a value
    // no other object has, so it never matches. 0 ... colorLimit - 1 otherwise.
    const int& color = color_;
    const bool& Combinable = combinable_;
    const bool& falling = falling_;
    const bool& destroying = destroying_;
    const ItemsTypes& currentType = currentType_;
    const Platform::Ref<Blocks::Square>& square = square_;
    // The colour as the colour component has set it (SetColor goes through the component).
    void AssignColor(int c);
    void SetCombinable(bool value);
    void SetFalling(bool value);
    void SetDestroying(bool value);
    void SetCurrentType(ItemsTypes type);
    void SetSquare(Blocks::Square* s);
    void SetDragThis(bool value);
    // Square::SetItem, through the field: the item now sits in (or has left) `cell`.
    void EnterCell(Level::FieldBoard& owner, Level::BoardCell& cell);
    void LeaveCell(Level::BoardCell& cell);
    // `cell` holds this item's copies as they are now.
    void CopyInto(Level::BoardCell& cell) const;

    // Template settings with no field of their own in the table above.
    bool ActivateByExplosion = true;
    bool StaticOnStart = false;

    // --- Life cycle -------------------------------------------------------------------------
    ~Item() override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    // --- Virtual operations of the item -------------------------------------------------------
    virtual Platform::SpriteRenderer* GetSprite();
    virtual Platform::SpriteRenderer* GetSpriteRenderer();
    virtual Level::FieldBoard* GetField() { return field.Get(); }
    virtual void OnColorChanged(int color) { COLOR = color; }
    // Reset on placement: run every time the pool hands the object out.
    virtual void InitItem();
    // After an accepted swap; a plain item lets a bonus partner decide.
    virtual void Check(Item* item1, Item* item2);
    // After a fall has ended and the landing check ran.
    virtual void OnStopFall() {}

    // --- IItemInterface: the plain behaviour; the kinds override ----------------------------
    void Destroy(Item* item1, Item* item2) override;
    Platform::GameObject* GetItemObject() override { return gameObject(); }
    bool IsCombinable() override { return Combinable; }
    bool IsExplodable() override { return ActivateByExplosion; }
    void SetExplodable(bool setExplodable) override { ActivateByExplosion = setExplodable; }
    bool IsStaticOnStart() override;
    void SetOrder(int i) override;
    Item* GetParentItem() override { return this; }

    // --- IPoolable ---------------------------------------------------------------------------
    bool CanBePooled() const override { return canBePooled; }

    // --- Colour ------------------------------------------------------------------------------
    // Sets the colour through the colour component (which keeps `color` in step); an item
    // without one keeps its identity colour.
    void SetColor(int c);
    // A random colour drawn so that it rarely completes a line; counted for the target.
    virtual void GenColor();

    // --- Kind --------------------------------------------------------------------------------
    ItemsTypes NextType() const { return nextType; }
    void NextType(ItemsTypes type) { nextType = type; }
    // Turns the item into nextType (a new item of that kind and colour takes its square);
    // `callback` receives the new item. Does nothing when nextType is NONE.
    void ChangeType(std::function<void(Item*)> callback = {},
                    bool dontDestroyForThisCombine = true);
    // NextType = `type`, then ChangeType.
    virtual void SetType(ItemsTypes type);
    // In play: every pending kind change of the field.
    void CheckAndChangeTypes();

    bool Explodable() { return IsExplodable(); }
    void Explodable(bool value) { SetExplodable(value); }
    bool JustCreatedItem() const { return justCreatedItem; }
    void JustCreatedItem(bool value);

    IItemInterface* GetTopItemInterface() { return this; }
    std::vector<IItemInterface*> GetItemInterfaces();

    // --- Matching and swapping ---------------------------------------------------------------
    // The groups formed around this item; their count is added to the combo.
    std::vector<ItemMatch> GetMatchesAround();
    Item* GetLeftItem() const;
    Item* GetTopItem() const;
    bool IsSwitchBonus() const;
    // This item and switchItem have the kinds type1 and type2, in either order.
    bool ContainsBoth(ItemsTypes type1, ItemsTypes type2) const;
    // Decides the swap from a drag of `delta` (drag start minus pointer) once it is longer than
    // 0.1 units.
    void SwitchDirection(Platform::Vector3 delta);
    void ResetDrag();
    static Platform::Vector3 GetMousePosition();
    void Hide(bool hide);
    void HideSprites(bool hide);
    // The idle direction hint: the picture nudges along the fall direction for 0.5 s.
    Platform::Routine DirectionAnimation(std::function<void()> callback);

    // --- Falling (each item looks after itself) ------------------------------------------------
    // Lets a resting item move on: to a free square ahead, else by a diagonal slide. True when
    // the board alone kept it where it is (see Square::CheckFallOut).
    bool CheckSquareBelow();
    // Takes `target` and falls to it.
    virtual void ReplaceCurrentSquareToFalling(Blocks::Square* target);
    std::vector<Waypoint> GenerateWaypoints(Blocks::Square* targetSquare);
    void StartFallingTo(std::vector<Waypoint> waypoints);
    void StartFallingSides();
    // True when the board alone kept the item where it is.
    bool CheckNearEmptySquares();
    bool CheckNearSquare(bool nearEmptySquareDetected, Blocks::Square* checkingSquare);
    bool GetBarrierBefore(Blocks::Square* checkingSquare) const;
    void StopFallFinished();

    // --- Destruction -------------------------------------------------------------------------
    virtual void DestroyItem(bool showScore = false, bool particles = true,
                             Item* explodedItem = nullptr, bool explEffect = false);
    void StopDestroy();
    // Fade-out removal: no score, no target counting, no square hit.
    void SmoothDestroy();
    void PlayDestroyAnimation(const std::string& animName);

    // The fall routine currently running, for inspection.
    bool FallRunning() const { return fallingID > 0; }

    // `field` changed a cell: an Update paused until then runs again.
    void WakeFrom(const Level::FieldBoard& field);

  protected:
    // StaticOnStart, but only while the game is not in play.
    bool StaticBeforePlay() const;
    // Whether Update may pause while the item has nothing to do (rests on an unchanged field,
    // or falls): a kind whose own Update still has work says no.
    virtual bool UpdateMayPause() const { return true; }

    bool justCreatedItem = false;

  private:
    Platform::Routine FallingCor(std::vector<Waypoint> waypoints, bool animate,
                                 std::function<void()> callback);
    Platform::Routine DestroyCor(bool showScore, bool particles, bool explEffect);
    Platform::Routine ChangeTypeCor(std::function<void(Item*)> callback, bool protect);
    Platform::Routine BackgroundCor();
    Platform::Routine SmoothDestroyCor();
    bool MustWaitBehind(const Platform::Vector3& startPos, const Platform::Vector3& destPos);
    void LandingCheck();
    void ResetAnimTransform();
    void TeleportationEffect(Blocks::Square* sq);
    Blocks::Square* NeighborTowards(Platform::Vector3 dir) const;

    void UpdateCells();
    // Update pauses once it has nothing to do: the item is not dragged and either falls (its
    // routine moves it) or rests where the last look found no way to fall. Every change that
    // look depends on resumes it: the item's setters, its cells, the field's cells.
    void PauseUpdateIfIdle();
    void ResumeUpdate();
    // Stores one of the copied fields and updates the cells.
    template <class T>
    void Keep(T& field, T value);
    // Update's look for a way to fall, skipped while the field is as it was when the last look
    // found none that depended on the board alone.
    void LookForFall();

    bool createdOnce_ = false;
    int color_ = 0;
    bool combinable_ = true;
    bool falling_ = false;
    bool destroying_ = false;
    ItemsTypes currentType_ = ItemsTypes::NONE;
    Platform::Ref<Blocks::Square> square_;
    std::uint64_t restingSince_ = 0;  // the field's CellChanges() then; 0: none
    const Blocks::Square* restingOn_ = nullptr;
    bool dragThis_ = false;
    Platform::Ref<Level::FieldBoard> sleepingOn_;  // the field whose sleepers hold this item
    // The cells holding this item (those whose `item` it is): one, or two while it moves
    // between squares.
    struct CellLink {
        Level::FieldBoard* field;
        Level::BoardCell* cell;
    };
    std::vector<CellLink> cells_;
};

}  // namespace Toffola::Scripts::Items

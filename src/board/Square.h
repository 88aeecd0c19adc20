#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/IntVector2.h"
#include "board/ItemsTypes.h"
#include "board/SquareBlocks.h"
#include "board/SquareTypes.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

namespace Toffola::Scripts::Items {
class Item;
}
namespace Toffola::Scripts::Level {
class FieldBoard;
}

namespace Toffola::Scripts::Blocks {

// One cell of a field: at most one item, a stack of layers (each itself a Square object, child
// of the cell), and the fall-graph links the field computes. The top layer decides whether items
// may enter or leave and whether the cell can be hit.
class Square : public Platform::Behaviour {
  public:
    using Sequence = std::vector<Platform::Ref<Square>>;

    int score = 0;
    int row = 0;
    int col = 0;
    Level::SquareTypes type = Level::SquareTypes::EmptySquare;
    std::string borderSprite = "border";
    bool canMoveIn = true;
    bool canMoveOut = true;
    bool undestroyable = false;
    Level::IntVector2 direction{0, -1};
    bool isEnterPoint = false;
    Platform::Ref<Square> enterSquare;
    Platform::Ref<Square> nextSquare;
    Level::IntVector2 teleportDestinationCoord{-1, -1};
    Platform::Ref<Square> teleportDestination;
    Platform::Ref<Square> teleportOrigin;
    Platform::Ref<Level::FieldBoard> field;
    Sequence subSquares;  // the layers, bottom first
    bool linkedEnterSquare = false;
    std::vector<Level::IntVector2> directionRestriction;
    int orderInSequence = 0;
    std::shared_ptr<const Sequence> sequence;  // bottom first, shared by its squares
    Sequence sequenceBeforeThisSquare;
    int destroyIteration = 0;
    bool dontDestroyOnThisMove = false;
    std::string border = "Border";
    Platform::Ref<Square> mainSquqre;  // for an obstacle layer: the cell it lies on

    // The item on the cell, or null.
    Items::Item* Item() const { return item.Get(); }
    // Stores the item (null allowed); a cleared enter cell starts refilling.
    void SetItem(Items::Item* newItem);

    bool IsNone() const { return type == Level::SquareTypes::NONE; }
    // The top layer, or the cell itself when it has none.
    Square* GetSubSquare();
    const Square* GetSubSquare() const;
    bool CanGoInto() const;
    bool CanGoOut() const;
    bool IsObstacle() const;
    bool IsFree() const { return !IsNone() && !IsObstacle(); }
    bool IsTypeExist(Level::SquareTypes kind) const;

    void SetType(const Level::SquareBlocks& cell);
    void SetType(Level::SquareTypes block, int sqLayer, Level::SquareTypes obstacleType,
                 int obLayer);
    void CreateObstacle(Level::SquareTypes obstacleType, int obLayer);

    // The cell is hit: its top layer breaks (unless protected, undestroyable or jelly) and an
    // open cell hits the obstacles next to it. A second hit within one second does nothing.
    void DestroyBlock();

    Square* GetNeighborBottom(bool considerRestrictions = true, bool safe = false) const;
    Square* GetNeighborTop(bool considerRestrictions = true, bool safe = false) const;
    Square* GetNeighborLeft(bool considerRestrictions = true, bool safe = false) const;
    Square* GetNeighborRight(bool considerRestrictions = true, bool safe = false) const;
    // Below, above, left, right; borders respected, holes left out.
    std::vector<Square*> GetAllNeghborsCross() const;
    bool IsDirectionRestricted(Level::IntVector2 dir) const;
    Level::IntVector2 GetReverseDirection() const;
    Platform::Vector2 GetPosition() const {
        return {static_cast<float>(col), static_cast<float>(row)};
    }
    bool IsBottom() const;

    // The cell that leads into this one: the teleport origin, else the first neighbour (below,
    // above, left, right) whose direction points here.
    Square* GetPreviousSquare() const;
    // Not an enter point, and some cell above in the sequence closes the way.
    bool IsHaveSolidAbove() const;
    bool IsHaveItemsAbove() const;
    bool IsItemAbove() const;
    Items::Item* GetItemAbove() const;
    bool IsHaveFallingItemsAbove() const;

    // Starts the fall of this cell's item when a free cell lies ahead. True when the board
    // alone (items on cells, layers) kept the item where it is: no hold or position was read,
    // so until a cell of the field changes the answer stays the same.
    bool CheckFallOut();
    Square* GetNextSquareRecursively(Square* originSquare);

    Level::FieldBoard* GetField() const { return field.Get(); }

    // A new item on this cell (GenItem of the item code, through the level context).
    Items::Item* GenItem(bool falling, Items::ItemsTypes itemType, int color);

    // The templates of a layer kind: one per layer level ("Blocks/<kind>" and its LayeredBlock
    // levels); empty when the kind has none.
    static std::vector<std::string> GetBlockTemplates(Level::SquareTypes kind);

  protected:
    void OnDestroy() override;

  private:
    Square* Neighbor(int dRow, int dCol, Level::IntVector2 dir, bool considerRestrictions,
                     bool safe) const;
    void AddLayer(Square* layer);
    // The templates of a layer kind on this cell's field; a kind with layers but no templates
    // is logged.
    const std::vector<std::string>& LayerTemplates(Level::SquareTypes kind) const;
    void UpdateTypeFromLayers();
    // A layer came or went: items resting on the field look again.
    void LayersChanged();
    Square* NewLayer(const std::string& templatePath, float depth, bool obstacle);
    Platform::Routine CheckNullItem();
    bool refilling_ = false;

    Platform::Ref<Items::Item> item;
};

}  // namespace Toffola::Scripts::Blocks

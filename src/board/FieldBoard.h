#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "board/BoardCell.h"
#include "board/FallGraph.h"
#include "board/FieldData.h"
#include "board/ItemsTypes.h"
#include "board/LevelContext.h"
#include "board/Square.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Rect.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/routines/Routine.h"

namespace Toffola::Scripts::Items {
class ILongDestroyable;
class Item;
}  // namespace Toffola::Scripts::Items
namespace Toffola::Scripts::TargetScripts {
class TargetComponent;
}

namespace Toffola::Scripts::Level {

// One rectangular playing field: builds its squares from the cell records, works out the fall
// graph, fills itself with first items and answers the board queries.
class FieldBoard : public Platform::Behaviour {
  public:
    // A step of an item's path: the square and its world position.
    struct Waypoint {
        Platform::Ref<Blocks::Square> square;
        Platform::Vector2 destPosition;
    };

    std::string squareTemplate = "Square";
    std::string squareSprite1 = "square_dark";
    std::string outline1 = "Outline1";
    std::string outline2 = "Outline2";
    std::string outline3 = "Outline3";
    float squareWidth = 1.2f;
    float squareHeight = 1.2f;
    Platform::Vector2 firstSquarePosition{0.0f, 0.0f};
    std::vector<Platform::Ref<Blocks::Square>> squaresArray;  // row by row
    Platform::Ref<Platform::Transform> GameField;
    std::unordered_set<const Blocks::Square*> countedSquares;  // working set of the match search
    FieldData fieldData;
    Platform::Ref<Platform::GameObject> pivot;
    int enterPoints = 0;
    // The level this field belongs to; never null.
    std::shared_ptr<LevelContext> context = std::make_shared<LevelContext>();

    // Builds squares, fall graph and first items. Refuses (logging the cell) a field whose
    // teleport leaves it or whose fall graph is circular.
    void CreateField();

    // With `safe` the coordinates are first clamped into the field; otherwise none outside.
    Blocks::Square* GetSquare(int col, int row, bool safe = false) const;
    // x is the column, y the row, each rounded to the nearest whole number; not safe.
    Blocks::Square* GetSquare(Platform::Vector2 position) const;

    std::vector<Items::Item*> GetItems(bool onlySimple = false,
                                       const std::vector<Items::Item*>* exceptItems = nullptr,
                                       bool nonDestroying = false) const;
    std::vector<Items::Item*> GetRandomItems(int count) const;
    std::vector<Items::Item*> GetItemsByColor(int color) const;
    std::vector<Items::Item*> GetAllExtaItems() const;
    std::vector<Blocks::Square*> GetEmptySquares() const;
    std::vector<Blocks::Square*> GetBottomRow() const;
    Blocks::Square* GetTopSquareInCol(int col) const;
    std::vector<Items::Item*> GetLonelyItemsOrCage() const;
    // `type` is a SquareTypes name, optionally with the target kinds' namespace prefix.
    int CountSquaresByType(const std::string& type) const;
    // The layers of `kind` over all squares.
    int CountSquaresByType(SquareTypes kind) const;
    std::vector<Blocks::Square*> GetFieldSeqment(const Platform::Rect& rect) const;
    void DestroyItemsAround(Blocks::Square* square, Items::Item* item1);
    // The nine squares of the 3 x 3 block centred on `square`, row by row; `clamped` moves the
    // coordinates into the field (so an edge square comes twice), otherwise outside is null.
    std::vector<Blocks::Square*> GetBlockAround(const Blocks::Square* square, bool clamped) const;
    std::string GetIngredientName() const;
    std::vector<Blocks::Square*> GetCurrentSequence(const Blocks::Square* square) const;
    std::vector<Waypoint> GetWaypoints(Blocks::Square* startSquare, Blocks::Square* destSquare,
                                       std::vector<Blocks::Square*>* list = nullptr) const;
    Items::Item* GenSimpleItem(bool falling, Blocks::Square* square);
    void RegenItems(bool falling);
    Platform::Vector2 GetPosition() const;
    Platform::Rect GetFieldRect() const;

    // Every target marker on this field's squares, their layers and their items.
    std::vector<TargetScripts::TargetComponent*> GetTargetObjects() const;

    // An object with a long destruction (a package's second blast, a marmalade fly) registers
    // here when that destruction begins; `owner` is the object whose lifetime bounds `obj`, so
    // the field forgets it once the owner is gone.
    void AddLongDestroyable(Platform::Ref<Platform::Object> owner, Items::ILongDestroyable& obj);
    // The registered objects that can be started and have not finished, by GetPriority()
    // ascending. Finished and dead entries are dropped.
    std::vector<Items::ILongDestroyable*> GetDestroyingItems();
    bool DestroyingItemsExist();

    // First items: authored items where placed, simple items of random colour elsewhere.
    void GenerateNewItems(bool falling);
    // Two random simple, non-authored items become marmalades.
    void CreateMarmalade();

    // The layer templates of a kind, looked up once per field.
    const std::vector<std::string>& GetBlockTemplates(SquareTypes kind);

    // Every cell row by row (empty before CreateField and for a refused field).
    const std::vector<BoardCell>& Cells() const { return cells_; }
    // Square::SetItem reports the item of one of this field's squares.
    void OnItemSet(const Blocks::Square& square, Items::Item* item);
    // An item came or went, or a layer, on some cell: the count goes up, so a resting item
    // that found no way to fall at one count need not look again until it has changed.
    void CellChanged() {
        ++cellChanges_;
        if (!sleepers_.empty()) WakeSleepers();
    }
    // `item` (of this field) has paused its Update until a cell of this field changes.
    void AddSleeper(Items::Item& item);
    std::uint64_t CellChanges() const { return cellChanges_; }
    // A square's kind or layers changed (a cell change too): what is worked out from the
    // squares alone (the jelly count) holds while this count stays.
    void LayerChanged() {
        ++layerChanges_;
        CellChanged();
    }
    std::uint64_t LayerChanges() const { return layerChanges_; }
    // Every cell holds its square's item and that item's colour, kind and state as they are
    // (a check for debug builds: a write that bypassed the item's setters shows here).
    bool CellsMatchItems() const;

    // The squares' fall graph as built (empty before CreateField).
    const FallGraph& fallGraph() const { return graph_; }
    // The field was refused when built (bad data): it has no squares.
    bool refused() const { return refused_; }

    // The initial match removal (DeleteMatches) is the match finder's: when set, CreateField
    // starts it as a routine on this field.
    std::function<Platform::Routine(FieldBoard&)> deleteMatches;

    ~FieldBoard() override;

  private:
    Blocks::Square* CreateSquare(int col, int row, bool chessColor);
    void LeaveCells();
    void LinkFallGraph();
    Blocks::Square* At(int index) const;

    FallGraph graph_;
    std::vector<BoardCell> cells_;
    struct LongDestroyable {
        Platform::Ref<Platform::Object> owner;
        Items::ILongDestroyable* obj;
    };
    std::vector<LongDestroyable> longDestroyables_;
    void PruneLongDestroyables();
    bool refused_ = false;
    std::uint64_t cellChanges_ = 1;
    void WakeSleepers();
    std::vector<Platform::Ref<Items::Item>> sleepers_, waking_;
    std::uint64_t layerChanges_ = 1;
    // Indexed by kind number, grown to the kind asked for.
    std::vector<std::optional<std::vector<std::string>>> blockTemplates_;
};

}  // namespace Toffola::Scripts::Level

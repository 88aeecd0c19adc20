#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "matching/AIHooks.h"
#include "matching/CombineType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineHandle.h"

namespace Toffola::Scripts::Items {
class Item;
class IColorableComponent;
}  // namespace Toffola::Scripts::Items
namespace Toffola::Scripts::Blocks {
class Square;
}
namespace Toffola::Scripts::Level {
class FieldBoard;
}

namespace Toffola::Scripts::Core {

// The move-hint scanner of the game scene: while the player is idle it looks for one possible
// move about every two seconds and lets the items of that move play their "tip" animation;
// when no move exists it asks the controller to reshuffle. The tutorial hand reads the move it
// found (tipItem, vDirection). Published in THIS while it exists.
class AI : public Platform::Behaviour {
  public:
    using ItemList = std::vector<Platform::Ref<Items::Item>>;

    static inline AI* THIS = nullptr;

    AIHooks hooks;
    bool gotTip = false;
    bool allowShowTip = false;
    int tipID = 0;
    int corCount = 0;
    // The items of the found move; none before the first search, a new list at every search.
    std::shared_ptr<ItemList> currentPreCombine;
    // The direction tipItem has to be dragged in (world terms: up is +y).
    Platform::Vector3 vDirection;
    CombineType currentCombineType = CombineType::LShape;
    Platform::Ref<Items::Item> tipItem;
    // Scene setting: every colour is skipped with probability 1/2 so that another move shows;
    // cleared whenever a hint is shown.
    bool changeTipAI = false;
    // The colour component of a plain pooled item: its picture set gives the number of colours.
    Platform::Ref<Items::IColorableComponent> itemSprites;

    void Awake() override;
    void OnDestroy() override;

    // The search routine: waits for play, scans, shows the hint or reports that no move exists,
    // and starts the next pass. Callers start it on this behaviour.
    Platform::Routine CheckPossibleCombines();
    // Stops a running hint and starts showTipCor(items).
    void showTip(ItemList items);
    // The hint of `items`; the list is shared, not changed (a search makes a new one while it
    // is held).
    Platform::Routine showTipCor(std::shared_ptr<const ItemList> items);

    // One scan of the active field at once (a new currentPreCombine; tipItem and vDirection as
    // found). True when a line move, a bonus pair or the last-resort multicolour move was found.
    bool FindMove();

  private:
    // What a scan needs of one cell, read once per scan so that the pattern tests are plain
    // array lookups.
    struct Cell {
        Blocks::Square* square = nullptr;
        Items::Item* item = nullptr;
        int key = -1;  // the colour lines are tested with; -1: the item matches no colour
        // Whether the square lets its item out, and items in: -1 until first asked (most
        // cells of a scan never are).
        mutable std::int8_t goesOut = -1;
        mutable std::int8_t goesInto = -1;
        bool bonus = false;            // a bonus item that may be paired with another
        std::uint8_t borders = 0;      // Side bits of the borders around the cell
        std::uint32_t nearColors = 0;  // the keys (below 32) of the four neighbours
        std::uint32_t candidates = 0;  // the keys a move into this cell may have
    };
    enum Side : std::uint8_t { Below = 1, Above = 2, Left = 4, Right = 8 };

    static bool CanGoOut(const Cell& cell);
    static bool CanGoInto(const Cell& cell);
    void ShowTip(std::shared_ptr<const ItemList> items);
    int ColorCount();
    void TakeItemSprites();
    void ReadCells();
    bool ScanColors();
    int Index(int col, int row) const { return row * maxCol_ + col; }
    bool Inside(int col, int row) const {
        return col >= 0 && row >= 0 && col < maxCol_ && row < maxRow_;
    }
    // The cell at (col, row), or -1 outside the field or when a border lies on the way from
    // (fromCol, fromRow) (adjacent, or two cells away in a line).
    int GetSquare(int row, int col, int fromCol, int fromRow) const;
    // The cell's item has colour COLOR and is combinable (in a tutorial: also authored).
    bool CheckColorCondition(int cell, int COLOR) const;
    // Appends the cell's item to currentPreCombine when it matches COLOR (and, for the mover,
    // may leave its square).
    bool CheckSquare(int cell, int COLOR, bool moveThis);
    bool StraightPatterns(int s, int color);
    // The cross pattern; `collected` receives how many neighbours matched.
    bool CrossPattern(int s, int color, int& collected);
    // The cross move of three like neighbours (`like`: below, above, left, right; -1 where
    // not one of the three) around a cell of row `r`: tip, direction and list when the odd one
    // out can leave its square.
    bool CrossMove(const std::array<int, 4>& like, int r);
    bool BonusPair(int s);
    bool LastResortMulticolor();

    // Scan scratch, valid during one synchronous scan only.
    Level::FieldBoard* field_ = nullptr;
    bool tutorial_ = false;
    int maxRow_ = 0;
    int maxCol_ = 0;
    std::vector<Cell> cells_;
    std::vector<int> keys_;  // the cells' keys inside a margin of -1, two cells wide
    Platform::RoutineHandle tipRoutine_;
};

}  // namespace Toffola::Scripts::Core

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/IntVector2.h"
#include "board/ItemsTypes.h"
#include "matching/ItemCombineBehaviour.h"
#include "matching/Matrix.h"
#include "matching/TypeMatrix.h"

namespace Toffola::Scripts::Items {
class Item;
}

namespace Toffola::Scripts::System::Combiner {

class Combine;

// The bonus pattern store and matcher: decides which bonus a group's shape forms by trying the
// prepared patterns of the bonus templates in priority order.
class BonusItemCombiner {
  public:
    static constexpr int maxCols = ItemTemplates::kSize;
    static constexpr int maxRows = ItemTemplates::kSize;

    std::vector<TypeMatrix> bonusCombinesPatterns;  // prepared patterns in trial order
    int bonusCombineListCount = 0;                  // the store is rebuilt when it holds fewer
    bool bonusCombinesShowLog = false;              // the debug settings' BonusCombinesShowLog

    // The patterns of every bonus template under Resources/Items, and the debug settings.
    BonusItemCombiner();
    // The given patterns (a registry other than the resource folder); no debug logging.
    explicit BonusItemCombiner(std::vector<ItemCombineBehaviour> behaviours);

    // Builds the store: the usable behaviours grouped by (priority, kind), ascending priority,
    // the first behaviour of each group; every pattern with its rotations, cropped, with base
    // node.
    void FillPatterns();

    // The bonus `combine`'s shape forms, NONE if none; `foundItems` receives the members on the
    // matched cells (cleared when none). `prioritiseItem` is accepted and has no effect.
    Items::ItemsTypes GetBonusCombine(const Combine& combine, std::vector<Items::Item*>& foundItems,
                                      Items::ItemsTypes prioritiseItem = Items::ItemsTypes::NONE);
    // The same; `foundPositions` receives the positions of those members, in their order.
    Items::ItemsTypes GetBonusCombine(const Combine& combine, std::vector<Items::Item*>& foundItems,
                                      std::vector<Level::IntVector2>& foundPositions);

    // The lowest priority of the patterns of `type`; 100 when no template forms it.
    int PriorityOf(Items::ItemsTypes type) const;

    // The cells of a 5 x 5 grid cropped to the box of the filled ones, with the base node.
    static Matrix SimplifyArray(const ItemTemplates& grid);
    // The filled cell where most contiguous row and column segments meet (see the .cpp).
    static Level::IntVector2 GetBaseNode(const Matrix& cells);
    // `pattern` moved by `offset` against the shape `compare`; on a match `foundItems`
    // receives the shape's cells that make up the pattern. A pattern still reaching past the
    // first column and row is two-dimensional and also tried at every placement; otherwise it
    // is straight and takes the shape's whole longest run.
    static bool CompareMatrix(const Matrix& compare, const Matrix& pattern,
                              Level::IntVector2 offset, std::vector<ItemTemplate>& foundItems);
    // `grid` turned about its centre by `quarterTurns` x 90 degrees.
    static ItemTemplates Rotate(const ItemTemplates& grid, int quarterTurns);

    // The longest run of filled cells along rows (`horizontal`) or columns; the first on ties.
    struct Run {
        Level::IntVector2 start{};
        int length = 0;
    };
    static Run LongestRun(const Matrix& shape, bool horizontal);

  private:
    // The shape's longest runs, found when first asked for.
    struct Runs {
        const Matrix& shape;
        int known = 0;  // bit 0: horizontal, bit 1: vertical
        Run runs[2];
        const Run& Of(bool horizontal);
    };
    static bool Compare(const Matrix& compare, const Matrix& pattern, Level::IntVector2 offset,
                        std::vector<ItemTemplate>& foundItems, Runs& runs);
    // What a shape forms: the bonus and the cells of the match (r * 5 + c on the window).
    struct Decision {
        Items::ItemsTypes type = Items::ItemsTypes::NONE;
        std::uint8_t count = 0;
        std::array<std::uint8_t, ItemTemplates::kSize * ItemTemplates::kSize> cells{};
    };
    static constexpr std::size_t kMaxDecisions = 4096;  // shapes remembered

    Items::ItemsTypes Decide(const Combine& combine, std::vector<Items::Item*>& foundItems,
                             std::vector<Level::IntVector2>* foundPositions);
    // The group's members on the 5 x 5 window from its first column and row.
    void ConvertCombine(const Combine& combine);
    Decision DecideShape(std::uint32_t mask);

    std::vector<ItemCombineBehaviour> sources_;
    std::size_t fewestCells_ = 0;  // the fewest filled cells of any pattern
    Matrix shape_;                 // scratch: the shape of the group being decided
    struct Window {
        std::uint32_t mask = 0;      // a bit per filled cell, r * 5 + c
        Level::IntVector2 origin{};  // the board position of the window's cell (0, 0)
        std::array<Items::Item*, ItemTemplates::kSize * ItemTemplates::kSize> refs{};
    } window_;                                               // scratch: the group being decided
    std::unordered_map<std::uint32_t, Decision> decisions_;  // by window mask
    std::vector<ItemTemplate> matched_;                      // scratch: the cells of the last match
};

}  // namespace Toffola::Scripts::System::Combiner

#pragma once

#include <string>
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

  private:
    void ConvertCombine(const Combine& combine);

    std::vector<ItemCombineBehaviour> sources_;
    std::size_t fewestCells_ = 0;        // the fewest filled cells of any pattern
    Matrix shape_;                       // scratch: the shape of the group being decided
    std::vector<ItemTemplate> matched_;  // scratch: the cells of the last match
};

}  // namespace Toffola::Scripts::System::Combiner

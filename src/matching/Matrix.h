#pragma once

#include <vector>

#include "board/IntVector2.h"
#include "matching/ItemTemplate.h"

namespace Toffola::Scripts::System::Combiner {

// A pattern (or shape) cropped to the box of its filled cells, positions from (0, 0), row by
// row, empty cells inside the box kept; with its base node.
struct Matrix {
    std::vector<ItemTemplate> matrix;
    Level::IntVector2 nodeItem{};
    int width = 0;
    int height = 0;

    const ItemTemplate& At(int col, int row) const {
        return matrix[static_cast<std::size_t>(row * width + col)];
    }
};

}  // namespace Toffola::Scripts::System::Combiner

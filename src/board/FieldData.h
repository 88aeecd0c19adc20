#pragma once

#include <cstdint>
#include <vector>

#include "board/SquareBlocks.h"

namespace Toffola::Scripts::Level {

// One sub-level: a rectangle of cells stored row by row.
struct FieldData {
    std::int32_t hashCode = NewHashCode();
    int subLevel = 0;
    int maxRows = 0;
    int maxCols = 0;
    bool noRegenLevel = false;
    std::vector<SquareBlocks> levelSquares = std::vector<SquareBlocks>(81);
    int row = 0;
    int bombTimer = 15;

    // Cell (row, col), or nullptr outside the field.
    const SquareBlocks* GetCell(int r, int c) const;
    SquareBlocks* GetCell(int r, int c);

    // Copies every cell (each sharing its authored item) and renews the hash code.
    FieldData DeepCopy() const;

    // A fresh identity stamp; no behaviour depends on its value.
    static std::int32_t NewHashCode();
};

}  // namespace Toffola::Scripts::Level

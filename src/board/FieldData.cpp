/*
 * Bounds-checked access to a grid of cells stored row by row, and copying of the whole grid under
 * a fresh identity stamp.
 */
#include "board/FieldData.h"

#include <atomic>
#include <utility>

namespace Toffola::Scripts::Level {

const SquareBlocks* FieldData::GetCell(int r, int c) const {
    if (r < 0 || c < 0 || r >= maxRows || c >= maxCols) return nullptr;
    auto index = static_cast<std::size_t>(r) * static_cast<std::size_t>(maxCols) +
                 static_cast<std::size_t>(c);
    // The vector's size is set apart from maxRows and maxCols, so the index is checked too: with 9
    // columns, cell (2, 3) needs index 21.
    return index < levelSquares.size() ? &levelSquares[index] : nullptr;
}

SquareBlocks* FieldData::GetCell(int r, int c) {
    return const_cast<SquareBlocks*>(std::as_const(*this).GetCell(r, c));
}

FieldData FieldData::DeepCopy() const {
    FieldData copy = *this;
    copy.levelSquares.clear();
    copy.levelSquares.reserve(levelSquares.size());
    for (const auto& cell : levelSquares)
        copy.levelSquares.push_back(cell.DeepCopy());
    // The member-wise copy also took the source's stamp, so it is replaced here.
    copy.hashCode = NewHashCode();
    return copy;
}

std::int32_t FieldData::NewHashCode() {
    // A counter is enough for an identity stamp and keeps runs reproducible.
    static std::atomic<std::int32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace Toffola::Scripts::Level

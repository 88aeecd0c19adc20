#pragma once

#include <array>

#include "matching/ItemTemplate.h"

namespace Toffola::Scripts::System::Combiner {

// One pattern as drawn: a 5 x 5 grid, cell (column, row) at index 5 * row + column.
struct ItemTemplates {
    static constexpr int kSize = 5;
    std::array<ItemTemplate, kSize * kSize> items{};

    ItemTemplates() {
        for (int r = 0; r < kSize; ++r)
            for (int c = 0; c < kSize; ++c)
                items[static_cast<std::size_t>(r * kSize + c)].position = {c, r};
    }

    bool HasFilledCell() const {
        for (const auto& cell : items)
            if (cell.item) return true;
        return false;
    }
};

}  // namespace Toffola::Scripts::System::Combiner

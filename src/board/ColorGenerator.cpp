#include "board/ColorGenerator.h"

#include <array>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/ItemLevel.h"
#include "board/Square.h"
#include "platform/core/Random.h"

namespace Toffola::Scripts::Items {

using Blocks::Square;

namespace {

bool HasColor(const Square* s, int col) {
    const Item* it = s ? s->Item() : nullptr;
    return it && it->color == col;
}

}  // namespace

int ColorGenerator::GenColor(const Square& square, int /*maxColors*/, int /*exceptColor*/,
                             bool /*onlyNONEType*/) {
    const auto* f = square.GetField();
    const int colorLimit = f && f->context->levelData ? f->context->levelData->colorLimit : 5;
    // During a reshuffle the highest colour is never drawn.
    const bool regen = ItemLevel::THIS && ItemLevel::THIS->IsRegenLevel();
    const int n = std::max(1, colorLimit - (regen ? 1 : 0));
    int excluded = 0;
    std::array<bool, 32> isExcluded{};
    for (int c = 0; c < colorLimit && c < static_cast<int>(isExcluded.size()); ++c)
        if (GetMatchColorAround(square, c) >= 2) {
            isExcluded[static_cast<std::size_t>(c)] = true;
            ++excluded;
        }
    while (true) {
        const int c = Platform::Random::Range(0, n);
        const bool out =
            c < static_cast<int>(isExcluded.size()) && isExcluded[static_cast<std::size_t>(c)];
        // When as many colours are excluded as can be drawn, the draw is kept as it is. Fewer
        // excluded always leaves a drawable colour, so the loop ends.
        if (!out || excluded >= n) return c;
    }
}

int ColorGenerator::GetMatchColorAround(const Square& square, int col) {
    int count = 0;
    using Step = Square* (Square::*)(bool, bool) const;
    constexpr std::array<Step, 4> directions{&Square::GetNeighborBottom, &Square::GetNeighborTop,
                                             &Square::GetNeighborRight, &Square::GetNeighborLeft};
    for (Step step : directions) {
        const Square* near = (square.*step)(true, false);
        const Square* far = near ? (near->*step)(true, false) : nullptr;
        if (HasColor(near, col)) count = 1;
        if (HasColor(far, col)) ++count;
    }
    return count;
}

}  // namespace Toffola::Scripts::Items

#pragma once

#include <cstdint>

#include "board/EnumNames.h"

// The square kinds the code names, with the numbers level records store: the hole, the plain
// square and the layer kinds that have rules of their own in the code. What a layer kind is
// (layers, flags, score, target, art) is its record in Resources/Blocks/ (Blocks::BlockKinds);
// a kind with no rules of its own is not listed here, its record alone describes it.
#define TOFFOLA_SQUARE_TYPES(KIND) \
    KIND(NONE, 0) /* a hole */     \
    KIND(EmptySquare, 1)           \
    KIND(SugarSquare, 2)           \
    KIND(WireBlock, 3)             \
    KIND(SolidBlock, 4)            \
    KIND(ThrivingBlock, 5)         \
    KIND(JellyBlock, 6)            \
    KIND(SpiralBlock, 7)           \
    KIND(UndestrBlock, 8)

namespace Toffola::Scripts::Level {

// Kind of a square or of one layer on a square. The numbers are stored in level records; a kind
// described only by its record has the number its record gives.
enum class SquareTypes : std::int32_t { TOFFOLA_SQUARE_TYPES(TOFFOLA_ENUM_VALUE) };

// The names of the listed kinds; Blocks::BlockKinds names every kind, listed or not.
inline constexpr auto SquareTypesNames =
    Core::MakeEnumNames<SquareTypes>({TOFFOLA_SQUARE_TYPES(TOFFOLA_ENUM_NAME)});
static_assert(Core::NumberedInOrder({TOFFOLA_SQUARE_TYPES(TOFFOLA_ENUM_NUMBER)}),
              "the listed square kinds are numbered 0, 1, 2, ... in order");

}  // namespace Toffola::Scripts::Level

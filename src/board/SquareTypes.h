#pragma once

#include <cstdint>

#include "board/EnumNames.h"

namespace Toffola::Scripts::Level {

// Kind of a square or of one layer on a square. The numbers are stored in level records.
enum class SquareTypes : std::int32_t {
    NONE = 0,  // a hole
    EmptySquare = 1,
    SugarSquare = 2,
    WireBlock = 3,
    SolidBlock = 4,
    ThrivingBlock = 5,
    JellyBlock = 6,
    SpiralBlock = 7,
    UndestrBlock = 8,
};

inline constexpr Core::EnumNames<SquareTypes, 9> SquareTypesNames{
    {"NONE", "EmptySquare", "SugarSquare", "WireBlock", "SolidBlock", "ThrivingBlock", "JellyBlock",
     "SpiralBlock", "UndestrBlock"}};

}  // namespace Toffola::Scripts::Level

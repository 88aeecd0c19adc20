#pragma once

#include <cstdint>

#include "board/EnumNames.h"

namespace Toffola::Scripts::Level {

// The boost kinds; their names are also the key-value store keys of the boost inventory.
enum class BoostType : std::int32_t {
    ExtraMoves = 0,
    Packages = 1,
    Stripes = 2,
    ExtraTime = 3,
    Bomb = 4,
    MulticolorCandy = 5,
    FreeMove = 6,
    ExplodeArea = 7,
    Marmalade = 8,
    None = 9,
};

inline constexpr Core::EnumNames<BoostType, 10> BoostTypeNames{
    {"ExtraMoves", "Packages", "Stripes", "ExtraTime", "Bomb", "MulticolorCandy", "FreeMove",
     "ExplodeArea", "Marmalade", "None"}};

}  // namespace Toffola::Scripts::Level

#pragma once

#include <cstdint>

#include "board/EnumNames.h"

namespace Toffola::Scripts::Level {

// What limits a level run. The numbers are stored in level records.
enum class LIMIT : std::int32_t {
    MOVES = 0,
    TIME = 1,
};

inline constexpr Core::EnumNames<LIMIT, 2> LIMITNames{{"MOVES", "TIME"}};

}  // namespace Toffola::Scripts::Level

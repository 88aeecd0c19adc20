#pragma once

#include <cstdint>

#include "board/EnumNames.h"

namespace Toffola::Scripts::System {

// Direction filter of the match search.
enum class FindSeparating : std::int32_t {
    NONE = 0,
    HORIZONTAL = 1,
    VERTICAL = 2,
};

inline constexpr Core::EnumNames<FindSeparating, 3> FindSeparatingNames{
    {"NONE", "HORIZONTAL", "VERTICAL"}};

}  // namespace Toffola::Scripts::System

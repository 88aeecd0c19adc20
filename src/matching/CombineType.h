#pragma once

#include <cstdint>

namespace Toffola::Scripts::Core {

// The pattern family the move-hint scanner is testing: straight lines, or the cross.
enum class CombineType : std::int32_t {
    LShape = 0,
    VShape = 1,
};

}  // namespace Toffola::Scripts::Core

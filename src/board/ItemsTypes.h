#pragma once

#include <cstdint>

#include "board/EnumNames.h"

namespace Toffola::Scripts::Items {

// Kind of an item. The numbers are stored in level records and must not change.
enum class ItemsTypes : std::int32_t {
    NONE = 0,
    MULTICOLOR = 1,
    MARMALADE = 2,
    PACKAGE = 3,
    VERTICAL_STRIPED = 4,
    HORIZONTAL_STRIPED = 5,
    INGREDIENT = 6,
    SPIRAL = 7,
    TimeBomb = 8,
};

inline constexpr Core::EnumNames<ItemsTypes, 9> ItemsTypesNames{
    {"NONE", "MULTICOLOR", "MARMALADE", "PACKAGE", "VERTICAL_STRIPED", "HORIZONTAL_STRIPED",
     "INGREDIENT", "SPIRAL", "TimeBomb"}};

constexpr bool IsStriped(ItemsTypes t) {
    return t == ItemsTypes::VERTICAL_STRIPED || t == ItemsTypes::HORIZONTAL_STRIPED;
}

}  // namespace Toffola::Scripts::Items

#pragma once

#include <cstdint>

#include "board/EnumNames.h"

// The item kinds with the numbers level records store. Each kind's template is described by its
// record in Resources/Items/ (named after the kind, "Item" for NONE; ingredients are records of
// kind INGREDIENT), its behaviour by the class set for it (ItemTemplates::SetKind).
#define TOFFOLA_ITEMS_TYPES(KIND) \
    KIND(NONE, 0) /* simple */    \
    KIND(MULTICOLOR, 1)           \
    KIND(MARMALADE, 2)            \
    KIND(PACKAGE, 3)              \
    KIND(VERTICAL_STRIPED, 4)     \
    KIND(HORIZONTAL_STRIPED, 5)   \
    KIND(INGREDIENT, 6)           \
    KIND(SPIRAL, 7)               \
    KIND(TimeBomb, 8)

namespace Toffola::Scripts::Items {

// Kind of an item. The numbers are stored in level records and must not change.
enum class ItemsTypes : std::int32_t { TOFFOLA_ITEMS_TYPES(TOFFOLA_ENUM_VALUE) };

inline constexpr auto ItemsTypesNames =
    Core::MakeEnumNames<ItemsTypes>({TOFFOLA_ITEMS_TYPES(TOFFOLA_ENUM_NAME)});
static_assert(Core::NumberedInOrder({TOFFOLA_ITEMS_TYPES(TOFFOLA_ENUM_NUMBER)}),
              "the item kinds are numbered 0, 1, 2, ... in order");

constexpr bool IsStriped(ItemsTypes t) {
    return t == ItemsTypes::VERTICAL_STRIPED || t == ItemsTypes::HORIZONTAL_STRIPED;
}

}  // namespace Toffola::Scripts::Items

#pragma once

#include <cstdint>

#include "platform/core/Ref.h"

namespace Toffola::Scripts::Blocks {
class Square;
}
namespace Toffola::Scripts::Items {
class Item;
}

namespace Toffola::Scripts::Level {

// One cell of a field as the board queries read it, kept in one array per field so that a
// scan walks plain memory instead of each square's object. The square lives as long as its
// field; the item is the square's own (Square::SetItem keeps it current, and it reads null once
// the item is destroyed, as Square::Item does); the borders never change after the field is
// built.
struct BoardCell {
    Blocks::Square* square = nullptr;
    Platform::Ref<Items::Item> item;
    std::uint8_t borders = 0;  // FallGraph::Side bits blocked by borders
};

}  // namespace Toffola::Scripts::Level

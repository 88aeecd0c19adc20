#pragma once

#include "board/Square.h"

namespace Toffola::Scripts::Blocks {

// One layer on a cell (sugar, jelly, wire, solid, undestroyable): a Square whose kind and flags
// describe the layer.
class SubSquare : public Square {};

}  // namespace Toffola::Scripts::Blocks

#pragma once

#include <vector>

#include "board/ItemsTypes.h"
#include "matching/Matrix.h"

namespace Toffola::Scripts::System::Combiner {

// One prepared pattern: the bonus it forms and its rotations, in trial order.
struct TypeMatrix {
    Items::ItemsTypes itemType = Items::ItemsTypes::NONE;
    std::vector<Matrix> matrices;
};

}  // namespace Toffola::Scripts::System::Combiner

#pragma once

#include <string_view>

#include "board/SquareTypes.h"

namespace Toffola::Scripts::Blocks {

// The settings of a layer kind's templates ("Blocks/<kind>"): how many layer levels the kind
// has, whether items may enter and leave a cell it covers, whether it can be broken, and the
// points shown when a layer breaks. A kind with no levels has no template.
struct BlockSettings {
    int levels = 0;
    bool canMoveIn = true;
    bool canMoveOut = true;
    bool undestroyable = false;
    int score = 0;

    static constexpr BlockSettings Of(Level::SquareTypes kind) {
        using Level::SquareTypes;
        switch (kind) {
            case SquareTypes::SugarSquare:
                return {2, true, true, false, 100};
            case SquareTypes::JellyBlock:
                return {1, true, true, false, 200};
            case SquareTypes::WireBlock:
                return {1, true, false, false, 100};
            case SquareTypes::SolidBlock:
                return {2, false, false, false, 100};
            case SquareTypes::ThrivingBlock:
                return {1, false, false, false, 100};
            case SquareTypes::UndestrBlock:
                return {1, false, false, true, 0};
            default:
                return {};
        }
    }
};

}  // namespace Toffola::Scripts::Blocks

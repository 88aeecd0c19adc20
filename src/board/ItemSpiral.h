#pragma once

#include "board/Item.h"

namespace Toffola::Scripts::Items {

// A spiral: an obstacle piece that is simply removed.
// The effect is the bonus module's; until it is given, destroying the item removes it.
class ItemSpiral : public Item {
  public:
    bool IsStaticOnStart() override { return StaticBeforePlay(); }
};

}  // namespace Toffola::Scripts::Items

#pragma once

#include "board/Item.h"

namespace Toffola::Scripts::Items {

// A spiral: an obstacle piece that is simply removed.
class ItemSpiral : public Item {
  public:
    bool IsStaticOnStart() override { return StaticBeforePlay(); }
};

}  // namespace Toffola::Scripts::Items

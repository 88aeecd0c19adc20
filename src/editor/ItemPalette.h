#pragma once

#include <string>
#include <vector>

#include "board/ItemsTypes.h"

namespace Toffola::Editor {

// The item kinds an author may place, as their records in Resources/Items describe them:
// whether a kind comes in the six colours and the picture (or the stem of the colour set) it is
// drawn with. Ingredients are left out: the game brings them in itself for an ingredients target
// and has no pool to place an authored one from.
class ItemPalette {
  public:
    struct Kind {
        Scripts::Items::ItemsTypes type = Scripts::Items::ItemsTypes::NONE;
        bool colored = false;
        std::string art;
    };

    static ItemPalette Load();

    const std::vector<Kind>& kinds() const { return kinds_; }
    // The picture of an authored item of `type` in `color`.
    std::string Picture(Scripts::Items::ItemsTypes type, int color) const;

  private:
    std::vector<Kind> kinds_;
};

}  // namespace Toffola::Editor

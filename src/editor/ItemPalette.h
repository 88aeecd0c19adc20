#pragma once

#include <string>
#include <vector>

#include "board/ItemsTypes.h"

namespace Toffola::Editor {

// The item kinds an author may place, as their records in Resources/Items describe them: each
// kind's record name, whether it comes in the six colours and the picture (or the stem of the
// colour set) it is drawn with. Ingredients are one kind with a record each; the colour of an
// authored ingredient picks the record.
class ItemPalette {
  public:
    struct Kind {
        Scripts::Items::ItemsTypes type = Scripts::Items::ItemsTypes::NONE;
        std::vector<std::string> records;  // one, or one per ingredient
        bool colored = false;
        std::vector<std::string> art;  // per record
    };

    static ItemPalette Load();

    const std::vector<Kind>& kinds() const { return kinds_; }
    // The picture of an authored item of `type` in `color`.
    std::string Picture(Scripts::Items::ItemsTypes type, int color) const;

  private:
    const Kind* Find(Scripts::Items::ItemsTypes type) const;
    std::vector<Kind> kinds_;
};

}  // namespace Toffola::Editor

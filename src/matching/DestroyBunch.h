#pragma once

#include <functional>
#include <vector>

#include "matching/Delays.h"
#include "platform/core/Ref.h"

namespace Toffola::Scripts::Items {
class Item;
}

namespace Toffola::Scripts::System {

// One pending list of the destruction pipeline.
struct DestroyBunch {
    std::vector<Platform::Ref<Items::Item>> items;  // a copy of the list handed in, in order
    std::function<void()> callback;                 // when the bunch is done; may be empty
    Delays delays;
};

}  // namespace Toffola::Scripts::System

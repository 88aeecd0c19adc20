#pragma once

#include "board/Item.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Toffola::Scripts::Level {

// The debug item changer on the main camera: remembers the item last held under the secondary
// button, for the debug tools to change its kind or colour.
class ItemChangerTest : public Platform::Behaviour {
  public:
    Platform::Ref<Items::Item> item;

    void ShowMenuItems(Items::Item* selected) { item = selected; }
};

}  // namespace Toffola::Scripts::Level

#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

namespace Toffola::Scripts::Items {

// A short destruction effect taken from the pool ("FireworkSplash", "FireworkSplashMulticolor"):
// it shows for `lifetime` seconds and goes back to the pool by itself.
class ItemSplash : public Platform::Behaviour {
  public:
    float lifetime = 1.0f;
    int color = -1;  // the destroyed item's colour (tint), -1 for none

    void OnEnable() override;

    // Places the pooled effect `poolName` at `position`; nothing when the pool has none.
    static void Show(const std::string& poolName, Platform::Vector3 position, int color);
    // The replacement effect "Prefabs/Effects/Replace" at `position` for one second.
    static void ShowReplace(Platform::Vector3 position);
};

}  // namespace Toffola::Scripts::Items

#include "progress/LifeShop.h"

#include "level_play/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

namespace Toffola::Scripts::GUI {

void LifeShop::OnEnable() {
    if (auto* price = transform()->Find("Image/Buttons/BuyLife/Price"))
        if (auto* text = price->GetComponent<Platform::Text>())
            text->text = std::to_string(CostIfRefill);
    // The level controller's switch; the map scene has no controller and keeps the button.
    if (const auto* controller = Level::LevelManager::THIS; controller && !controller->enableInApps)
        if (auto* buy = transform()->Find("Image/Buttons/BuyLife"))
            buy->gameObject()->SetActive(false);
}

}  // namespace Toffola::Scripts::GUI

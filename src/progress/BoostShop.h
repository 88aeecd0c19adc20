#pragma once

#include <functional>
#include <string>

#include "level_play/BoostType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/draw/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Toffola::Scripts::GUI {

// One boost as the shop sells it (a setting).
struct BoostProduct {
    Level::BoostType boostType = Level::BoostType::None;
    Platform::SpritePtr icon;
    std::string description;
    int descriptionLocalizationRefrence = 0;
    std::string name;
    int nameLocalizationRefrence = 0;
    int count = 1;      // units bought at once
    int GemPrices = 0;  // price in gems
};

// The boost shop popup: shows one product; its buy button reads the units and the price back
// from the labels and buys through the popup's AnimationEventManager.
class BoostShop : public Platform::Behaviour {
  public:
    Platform::Ref<Platform::Text> nameLabel;
    Platform::Ref<Platform::Text> descriptionLabel;
    Platform::Ref<Platform::Text> countLabel;  // "x3"
    Platform::Ref<Platform::Text> priceLabel;
    Platform::Ref<Platform::Image> iconImage;

    // The shop's product for a boost kind (the products setting): its name, description, units
    // and price.
    static BoostProduct Product(Level::BoostType type);
    void SetBoost(const BoostProduct& product, std::function<void()> callback);
    void BuyBoost();
    Level::BoostType boostType() const { return type_; }

  private:
    Level::BoostType type_ = Level::BoostType::None;
    std::function<void()> callback_;
};

}  // namespace Toffola::Scripts::GUI

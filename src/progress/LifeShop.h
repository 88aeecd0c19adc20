#pragma once

#include "platform/core/Behaviour.h"

namespace Toffola::Scripts::GUI {

// The life shop: refills every life for `CostIfRefill` gems (the price its button shows and
// the purchase reads back).
class LifeShop : public Platform::Behaviour {
  public:
    int CostIfRefill = 12;
    void OnEnable() override;
};

}  // namespace Toffola::Scripts::GUI

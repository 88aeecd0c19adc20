#pragma once

#include "platform/core/Behaviour.h"

namespace Toffola::Scripts::Monetisation {

// Grants a given number of gems to the wallet (an entry point for purchases made elsewhere).
class PurchaseFulfillment : public Platform::Behaviour {
  public:
    void GrandCoins(int amount);
};

}  // namespace Toffola::Scripts::Monetisation

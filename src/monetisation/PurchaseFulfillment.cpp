/*
 * Adds the given amount to the wallet as gems; while no InitScript instance exists the call does
 * nothing.
 */
#include "monetisation/PurchaseFulfillment.h"

#include "progress/InitScript.h"

namespace Toffola::Scripts::Monetisation {

void PurchaseFulfillment::GrandCoins(int amount) {
    if (auto* wallet = Core::InitScript::Instance) wallet->AddGems(amount);
}

}  // namespace Toffola::Scripts::Monetisation

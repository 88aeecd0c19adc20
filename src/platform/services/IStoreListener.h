#pragma once

#include "platform/services/StoreFailureReason.h"
#include "platform/services/StoreProduct.h"

namespace Toffola::Platform {

// What ProcessPurchase tells the store: the purchase is delivered (Complete), or the game will
// confirm it later (Pending, see IStore::ConfirmPendingPurchase).
enum class StorePurchaseResult { Complete, Pending };

// The game's side of the store: told about initialisation and every purchase's outcome.
class IStoreListener {
  public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(StoreInitializationFailureReason reason) = 0;
    // A purchase was paid for: deliver it.
    virtual StorePurchaseResult ProcessPurchase(const StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product,
                                  StorePurchaseFailureReason reason) = 0;
    // The payment waits for someone else's approval; ProcessPurchase or OnPurchaseFailed follows
    // when it is settled.
    virtual void OnPurchaseDeferred(const StoreProduct& product) = 0;
};

}  // namespace Toffola::Platform

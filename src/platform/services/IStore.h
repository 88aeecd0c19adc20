#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/services/IStoreListener.h"
#include "platform/services/StoreProduct.h"

namespace Toffola::Platform {

// The store purchasing service: consumable products bought through the platform's store.
class IStore {
  public:
    virtual ~IStore() = default;

    // Registers the products (consumables) and the listener, which is told OnInitialized or
    // OnInitializeFailed. The listener must stay alive while the store may call it.
    virtual void Initialize(const std::vector<std::string>& productIds,
                            IStoreListener& listener) = 0;
    virtual bool initialized() const = 0;
    // The registered product, or null.
    virtual const StoreProduct* WithID(const std::string& productId) const = 0;
    // Starts a purchase; its outcome reaches the listener (ProcessPurchase, OnPurchaseFailed or
    // OnPurchaseDeferred), at once or later.
    virtual void Purchase(const std::string& productId) = 0;
    // Completes a purchase whose ProcessPurchase answered Pending.
    virtual void ConfirmPendingPurchase(const std::string& productId) = 0;
    // Re-delivers earlier non-consumable purchases; `done` says whether the store could ask.
    virtual void RestorePurchases(std::function<void(bool)> done) = 0;
};

}  // namespace Toffola::Platform

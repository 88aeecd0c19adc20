#pragma once

#include "platform/services/StoreProduct.h"

namespace Toffola::Platform {

// The local store's prompt "buy this?", drawn by the window; the player's answer goes to
// LocalStore::Answer.
class IStoreConfirmView {
  public:
    virtual ~IStoreConfirmView() = default;
    virtual void AskToConfirm(const StoreProduct& product) = 0;
    virtual void Dismiss() = 0;
};

}  // namespace Toffola::Platform

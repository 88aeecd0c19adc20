#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/services/IStore.h"
#include "platform/services/IStoreConfirmView.h"

namespace Toffola::Platform {

// Our store: no money changes hands; each purchase asks the player to confirm (through an
// IStoreConfirmView when one is set) and the answer decides it. Tests (and the simulator) set a
// standing answer instead: approve, decline or defer. Main thread only.
class LocalStore final : public IStore {
  public:
    enum class Decision { Approve, Decline, Defer };

    void Initialize(const std::vector<std::string>& productIds, IStoreListener& listener) override;
    bool initialized() const override { return initialized_; }
    const StoreProduct* WithID(const std::string& productId) const override;
    // Unknown or unavailable product: ProductUnavailable; before initialisation:
    // PurchasingUnavailable; while another purchase awaits the player or the same product's
    // payment is deferred: ExistingPurchasePending.
    void Purchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const std::string& productId) override;
    // Nothing to restore: consumables only. Calls done(true).
    void RestorePurchases(std::function<void(bool)> done) override;

    // None (the default): ask the player. Otherwise every purchase is decided at once.
    void SetStandingDecision(std::optional<Decision> decision) { standing_ = decision; }
    void SetConfirmView(IStoreConfirmView* view) { view_ = view; }
    // Takes a product off sale (or puts it back).
    void SetAvailable(const std::string& productId, bool available);

    // The product whose purchase waits for the player's answer.
    const std::optional<std::string>& awaitingAnswer() const { return awaiting_; }
    // The player's answer to the prompt; nothing when no purchase waits.
    void Answer(Decision decision);
    // Settles a deferred payment: approved delivers it (ProcessPurchase), else PaymentDeclined.
    void SettleDeferred(const std::string& productId, bool approved);
    const std::vector<std::string>& deferred() const { return deferred_; }
    // Purchases delivered with Pending and not yet confirmed.
    const std::vector<std::string>& pendingConfirmation() const { return pending_; }

  private:
    StoreProduct ProductOrPlaceholder(const std::string& productId) const;
    void Decide(const std::string& productId, Decision decision);
    void Deliver(const std::string& productId);

    IStoreListener* listener_ = nullptr;
    bool initialized_ = false;
    std::vector<StoreProduct> products_;
    std::optional<Decision> standing_;
    IStoreConfirmView* view_ = nullptr;
    std::optional<std::string> awaiting_;
    std::vector<std::string> deferred_;
    std::vector<std::string> pending_;
    int nextTransaction_ = 1;
};

}  // namespace Toffola::Platform

/*
 * Simulates a shop in memory: a purchase is checked, then decided at once by the standing decision
 * or later by the player through Answer, and the outcome goes to the listener. Purchase parks at
 * most one product in awaiting_; Answer takes it out and passes it to Decide, which delivers it,
 * refuses it or puts it in deferred_ until SettleDeferred. Initialize has to come first, because
 * it supplies the listener.
 */
#include "platform/services/LocalStore.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"

namespace Toffola::Platform {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Removes the first match only; the result tells whether there was one.
bool Remove(std::vector<std::string>& list, const std::string& id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

void LocalStore::Initialize(const std::vector<std::string>& productIds, IStoreListener& listener) {
    listener_ = &listener;
    // A repeated Initialize replaces the products but leaves awaiting_, deferred_ and pending_ as
    // they are.
    products_.clear();
    for (const std::string& id : productIds) {
        // WithID sees the products added so far, so the ids "a", "", "a" give one product.
        if (id.empty() || WithID(id)) continue;
        products_.push_back({id, StoreProductType::Consumable, true, id, "", ""});
    }
    initialized_ = !products_.empty();
    if (initialized_)
        listener.OnInitialized();
    else
        listener.OnInitializeFailed(StoreInitializationFailureReason::NoProductsAvailable);
}

const StoreProduct* LocalStore::WithID(const std::string& productId) const {
    // The pointer leads into products_ and is no longer valid after the next Initialize.
    for (const StoreProduct& p : products_)
        if (p.id == productId) return &p;
    return nullptr;
}

void LocalStore::SetAvailable(const std::string& productId, bool available) {
    for (StoreProduct& p : products_)
        if (p.id == productId) p.availableToPurchase = available;
}

StoreProduct LocalStore::ProductOrPlaceholder(const std::string& productId) const {
    const StoreProduct* p = WithID(productId);
    // The placeholder carries only the id; its availableToPurchase is false, so Purchase rejects
    // an unknown product by the same check as one taken off sale.
    return p ? *p : StoreProduct{productId};
}

void LocalStore::Purchase(const std::string& productId) {
    if (!listener_) {
        Log::Warning("LocalStore: purchase before the store was initialised");
        return;
    }
    const StoreProduct product = ProductOrPlaceholder(productId);
    // The order of the checks decides the reason reported: an unknown product is unavailable even
    // while another purchase awaits its answer.
    if (!initialized_) {
        listener_->OnPurchaseFailed(product, StorePurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    if (!product.availableToPurchase) {
        listener_->OnPurchaseFailed(product, StorePurchaseFailureReason::ProductUnavailable);
        return;
    }
    if (awaiting_ || Contains(deferred_, productId)) {
        listener_->OnPurchaseFailed(product, StorePurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    if (standing_) {
        Decide(productId, *standing_);
        return;
    }
    // Set before the view is asked, so a view that calls Answer from within AskToConfirm finds the
    // purchase. Without a view the purchase waits until someone calls Answer.
    awaiting_ = productId;
    if (view_) view_->AskToConfirm(product);
}

void LocalStore::Answer(Decision decision) {
    if (!awaiting_) return;
    // Cleared first: the listener may start the next purchase from its callback.
    const std::string productId = *std::exchange(awaiting_, std::nullopt);
    if (view_) view_->Dismiss();
    Decide(productId, decision);
}

void LocalStore::Decide(const std::string& productId, Decision decision) {
    const StoreProduct product = ProductOrPlaceholder(productId);
    switch (decision) {
        case Decision::Approve:
            Deliver(productId);
            break;
        case Decision::Decline:
            listener_->OnPurchaseFailed(product, StorePurchaseFailureReason::UserCancelled);
            break;
        case Decision::Defer:
            deferred_.push_back(productId);
            listener_->OnPurchaseDeferred(product);
            break;
    }
}

void LocalStore::Deliver(const std::string& productId) {
    StoreProduct product = ProductOrPlaceholder(productId);
    // Gives "local-1", "local-2" and so on; Initialize does not restart the count.
    product.transactionID = "local-" + std::to_string(nextTransaction_++);
    if (listener_->ProcessPurchase(product) == StorePurchaseResult::Pending)
        pending_.push_back(productId);
}

void LocalStore::SettleDeferred(const std::string& productId, bool approved) {
    // The entry leaves deferred_ before the listener is called, so its callback may buy the same
    // product again without meeting ExistingPurchasePending.
    if (!listener_ || !Remove(deferred_, productId)) return;
    if (approved)
        Deliver(productId);
    else
        listener_->OnPurchaseFailed(ProductOrPlaceholder(productId),
                                    StorePurchaseFailureReason::PaymentDeclined);
}

void LocalStore::ConfirmPendingPurchase(const std::string& productId) {
    // One call confirms one delivery: a product delivered twice with Pending is listed twice and
    // needs two calls.
    Remove(pending_, productId);
}

void LocalStore::RestorePurchases(std::function<void(bool)> done) {
    if (done) done(true);
}

}  // namespace Toffola::Platform

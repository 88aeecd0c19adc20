/*
 * Sells gem packs through the local store and credits the gems once the store delivers a purchase.
 * Awake claims the single instance and loads the settings, Start registers the product ids, and
 * from then on the store answers through the listener callbacks. Ids and packs are matched by
 * position, so BuyPack turns a position into an id and PackOf turns the id back into a pack. The
 * buy calls only ask the store; the grant happens in ProcessPurchase.
 */
#include "monetisation/StoreIntegration.h"

#include <algorithm>
#include <exception>

#include "level_play/LevelManager.h"
#include "platform/core/Log.h"
#include "progress/GuestRecord.h"
#include "progress/InitScript.h"

namespace Toffola::Scripts::Monetisation {

using Core::InitScript;
using Platform::Log;

void StoreIntegration::Awake() {
    // A second instance stops here, so it neither replaces THIS nor loads the record; its settings
    // stay at the defaults.
    if (THIS && THIS != this) return;  // the duplicate's object is going
    THIS = this;
    settings = StoreScriptable::Load();
    // Set here, ahead of Start, so that the decision is in place before the store is initialised
    // and can be asked to buy.
    store_->SetStandingDecision(settings.decision);
}

void StoreIntegration::Start() {
    // A duplicate can still get as far as Start; the check keeps it from registering products with
    // a store of its own.
    if (THIS == this) InitializePurchasing();
}

void StoreIntegration::OnDestroy() {
    // Only the claimed instance clears the pointer, so destroying a duplicate leaves the working
    // one reachable.
    if (THIS == this) THIS = nullptr;
}

void StoreIntegration::InitializePurchasing() {
    // The flag is set by OnInitialized alone, so after a failed attempt this may be called again,
    // while after a success it does nothing.
    if (IsInitialized()) return;
    const auto* controller = Level::LevelManager::THIS;
    // Filled before Initialize, because that call hands over this listener and ProcessPurchase
    // looks delivered ids up in this list. A level controller with an empty list counts as having
    // none.
    kProductIDConsumableArray =
        controller && !controller->InAppIDs.empty() ? controller->InAppIDs : settings.InAppIDs;
    // The same id for "AppleAppStore" and "GooglePlay": the local store takes it as it is.
    store_->Initialize(kProductIDConsumableArray, *this);
}

void StoreIntegration::OnInitialized() {
    Log::Info("OnInitialized: PASS");
    initialized_ = true;
}

void StoreIntegration::OnInitializeFailed(Platform::StoreInitializationFailureReason reason) {
    // The flag stays false, so BuyProductID goes on refusing purchases.
    Log::Warning(std::string("OnInitializeFailed InitializationFailureReason:") +
                 Platform::StoreFailureReasonName(reason));
}

void StoreIntegration::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        Log::Warning("BuyProductID FAIL. Not initialized.");
        return;
    }
    // A standard exception thrown by the store ends as a warning here and does not reach the
    // shop's caller.
    try {
        const Platform::StoreProduct* product = store_->WithID(productId);
        if (product && product->availableToPurchase) {
            Log::Info("Purchasing product asychronously: '" + productId + "'");
            store_->Purchase(productId);
        } else {
            Log::Warning(
                "BuyProductID: FAIL. Not purchasing product, either is not found or is not "
                "available for purchase");
        }
    } catch (const std::exception& e) {
        Log::Warning(std::string("BuyProductID: FAIL. Exception during purchase. ") + e.what());
    }
}

void StoreIntegration::BuyPack(int position) {
    // The list is empty until InitializePurchasing has run, so every position is refused before
    // that. The size is cast to int to keep the comparison signed.
    if (position < 0 || position >= static_cast<int>(kProductIDConsumableArray.size())) {
        // Positions count from 0 and the message from 1: position 0 is reported as gem pack 1.
        Log::Warning("BuyProductID: FAIL. No product for gem pack " + std::to_string(position + 1));
        return;
    }
    BuyProductID(kProductIDConsumableArray[static_cast<std::size_t>(position)]);
}

const GemPack* StoreIntegration::PackOf(const std::string& productId) const {
    const auto& ids = kProductIDConsumableArray;
    // The first match wins if an id is listed twice.
    const auto it = std::find(ids.begin(), ids.end(), productId);
    const auto index = static_cast<std::size_t>(it - ids.begin());
    // Both tests are needed: the id may be unknown, or the id list may be longer than the pack
    // list. With four ids and three packs, the fourth id has index 3 and gives null.
    if (it == ids.end() || index >= settings.gemsProducts.size()) return nullptr;
    return &settings.gemsProducts[index];
}

Platform::StorePurchaseResult StoreIntegration::ProcessPurchase(
    const Platform::StoreProduct& product) {
    if (const GemPack* pack = PackOf(product.id)) {
        const int gems = pack->count;
        Log::Info("ProcessPurchase: PASS. Product: '" + product.id + "'");
        // The pack the store delivered, not the one chosen last: a deferred payment settled
        // later, or one delivered after a restart, grants what was paid for.
        InitScript::waitedPurchaseGems = gems;
        // PurchaseSucceded takes no argument, so the amount reaches the wallet through
        // waitedPurchaseGems, which has to be set before the call.
        if (InitScript* wallet = InitScript::Instance) {
            wallet->PurchaseSucceded();
        } else {
            // With no wallet about, the gems go straight into the player record and are saved, and
            // the waiting amount is cleared because it has been credited.
            Core::PlayerRecord::Get().Score += gems;
            Core::PlayerRecord::Save();
            InitScript::waitedPurchaseGems = 0;
        }
    } else {
        Log::Warning("ProcessPurchase: FAIL. Unrecognized product: '" + product.id + "'");
    }
    return Platform::StorePurchaseResult::Complete;
}

void StoreIntegration::OnPurchaseFailed(const Platform::StoreProduct& product,
                                        Platform::StorePurchaseFailureReason reason) {
    Log::Warning("OnPurchaseFailed: FAIL. Product: '" + product.id +
                 "', PurchaseFailureReason: " + Platform::StoreFailureReasonName(reason));
}

void StoreIntegration::OnPurchaseDeferred(const Platform::StoreProduct& product) {
    // Nothing is granted yet; the gems come only if the store later delivers the product to
    // ProcessPurchase.
    Log::Info("Purchase deferred: " + product.id);
}

void StoreIntegration::RestorePurchases() {
    if (!IsInitialized()) {
        Log::Warning("RestorePurchases FAIL. Not initialized.");
        return;
    }
    // Restoring is an Apple store's operation; the desktop has none.
    Log::Warning("RestorePurchases FAIL. Not supported on this platform. Current = Linux");
}

}  // namespace Toffola::Scripts::Monetisation

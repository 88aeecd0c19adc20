#pragma once

#include <memory>
#include <string>
#include <vector>

#include "monetisation/StoreScriptable.h"
#include "platform/core/Behaviour.h"
#include "platform/services/IStoreListener.h"
#include "platform/services/LocalStore.h"

namespace Toffola::Scripts::Monetisation {

// Gem packs bought through the store as consumables. One instance (beside the ad manager, kept
// across scene loads); it owns the local store and initialises it when it starts. A purchase
// the store delivers grants the gems of the pack its product names, into the wallet and the
// account record, and is then reported complete.
class StoreIntegration : public Platform::Behaviour, public Platform::IStoreListener {
  public:
    static inline StoreIntegration* THIS = nullptr;
    static constexpr const char* kProductIDConsumable = "consumable";
    static constexpr const char* kProductIDNonConsumable = "nonconsumable";
    static constexpr const char* kProductIDSubscription = "subscription";

    // The product ids registered (the level controller's when it has them, else the record's).
    std::vector<std::string> kProductIDConsumableArray;
    StoreScriptable settings;

    void InitializePurchasing();
    bool IsInitialized() const { return initialized_; }
    void BuyConsumable() { BuyProductID(kProductIDConsumable); }
    void BuyNonConsumable() { BuyProductID(kProductIDNonConsumable); }
    void BuySubscription() { BuyProductID(kProductIDSubscription); }
    void BuyProductID(const std::string& productId);
    // The gem shop's pack at that position: its product id.
    void BuyPack(int position);
    void RestorePurchases();
    // The gem pack a product id names; null for a product that is not a pack.
    const GemPack* PackOf(const std::string& productId) const;

    Platform::LocalStore& store() { return *store_; }

    void OnInitialized() override;
    void OnInitializeFailed(Platform::StoreInitializationFailureReason reason) override;
    Platform::StorePurchaseResult ProcessPurchase(const Platform::StoreProduct& product) override;
    void OnPurchaseFailed(const Platform::StoreProduct& product,
                          Platform::StorePurchaseFailureReason reason) override;
    void OnPurchaseDeferred(const Platform::StoreProduct& product) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    std::unique_ptr<Platform::LocalStore> store_ = std::make_unique<Platform::LocalStore>();
    bool initialized_ = false;
};

}  // namespace Toffola::Scripts::Monetisation

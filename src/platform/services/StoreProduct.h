#pragma once

#include <string>

namespace Toffola::Platform {

enum class StoreProductType { Consumable, NonConsumable, Subscription };

// A product of the store as the game sees it.
struct StoreProduct {
    std::string id;
    StoreProductType type = StoreProductType::Consumable;
    bool availableToPurchase = false;
    std::string title;
    std::string priceText;
    // Set on the product handed to ProcessPurchase: the purchase being delivered.
    std::string transactionID;
};

}  // namespace Toffola::Platform

/*
 * Lists why starting the store or a purchase can fail and turns a reason into its name, with the
 * overload chosen by the enum's type. The switches cover every enumerator and have no default, so
 * a compiler that warns about unhandled enumerators can point at a newly added one.
 */
#pragma once

namespace Toffola::Platform {

enum class StoreInitializationFailureReason {
    PurchasingUnavailable,
    NoProductsAvailable,
    AppNotKnown
};

// The values are numbered from 0 in this order, so inserting one in the middle shifts those after
// it.
enum class StorePurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

// The reason's name, as the game logs it ("UserCancelled").
inline const char* StoreFailureReasonName(StoreInitializationFailureReason reason) {
    switch (reason) {
        case StoreInitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case StoreInitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case StoreInitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer; the
    // caller still gets a valid string.
    return "PurchasingUnavailable";
}

// Returns string literals, which live as long as the program and must not be freed.
inline const char* StoreFailureReasonName(StorePurchaseFailureReason reason) {
    switch (reason) {
        case StorePurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case StorePurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case StorePurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case StorePurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case StorePurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case StorePurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case StorePurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case StorePurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

}  // namespace Toffola::Platform

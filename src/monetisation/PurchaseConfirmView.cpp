/*
 * Asks the player to confirm a purchase and hands the decision to the local store. The view
 * registers when enabled and withdraws when disabled; Buy and Cancel send their answer to the
 * store and leave the panel alone, which Dismiss hides.
 */
#include "monetisation/PurchaseConfirmView.h"

#include "monetisation/StoreIntegration.h"

namespace Toffola::Scripts::Monetisation {

using Decision = Platform::LocalStore::Decision;

void PurchaseConfirmView::OnEnable() {
    StoreIntegration* store = StoreIntegration::THIS;
    if (!store) return;
    store->store().SetConfirmView(this);
    // Holds a product id while a purchase waits; an id the store does not know raises no question.
    if (const auto& waiting = store->store().awaitingAnswer())
        if (const auto* product = store->store().WithID(*waiting)) AskToConfirm(*product);
}

void PurchaseConfirmView::OnDisable() {
    // Leaves the store without a pointer to a view that may be about to go away.
    if (StoreIntegration* store = StoreIntegration::THIS) store->store().SetConfirmView(nullptr);
}

void PurchaseConfirmView::AskToConfirm(const Platform::StoreProduct& product) {
    // Kept when no gem pack matches the product. A pack with count 100 and price 0.99 gives "Buy
    // 100 gems for 0.99?" instead.
    std::string text = "Buy " + product.id + "?";
    if (StoreIntegration* store = StoreIntegration::THIS)
        if (const GemPack* pack = store->PackOf(product.id))
            text = "Buy " + std::to_string(pack->count) + " gems for " + pack->price + "?";
    if (auto* label = question.Get()) label->text = text;
    if (auto* p = panel.Get()) p->SetActive(true);
}

void PurchaseConfirmView::Dismiss() {
    if (auto* p = panel.Get()) p->SetActive(false);
}

void PurchaseConfirmView::Buy() {
    if (StoreIntegration* store = StoreIntegration::THIS) store->store().Answer(Decision::Approve);
}

void PurchaseConfirmView::Cancel() {
    if (StoreIntegration* store = StoreIntegration::THIS) store->store().Answer(Decision::Decline);
}

}  // namespace Toffola::Scripts::Monetisation

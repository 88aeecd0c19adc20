/*
 * Checks how the local store turns a purchase request into callbacks on the game's listener. The
 * outcome comes from a standing decision, from an answer to a prompt, or from a later settlement
 * when payment is deferred. The recorders write each call as a line of text, so one comparison
 * covers order, product and reason. The store has to be initialized with products and a listener
 * before a purchase can succeed, which the fixture does for its shared store.
 */
#include "platform/services/LocalStore.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/LogCapture.h"

namespace Toffola::Platform {
namespace {

using Seen = std::vector<std::string>;

// The game's side: records every callback as a line.
class RecordingListener : public IStoreListener {
  public:
    void OnInitialized() override { seen.push_back("initialized"); }
    void OnInitializeFailed(StoreInitializationFailureReason reason) override {
        seen.push_back(std::string("init failed ") + StoreFailureReasonName(reason));
    }
    StorePurchaseResult ProcessPurchase(const StoreProduct& product) override {
        seen.push_back("process " + product.id + " " + product.transactionID);
        return result;
    }
    void OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailureReason reason) override {
        seen.push_back("failed " + product.id + " " + StoreFailureReasonName(reason));
    }
    void OnPurchaseDeferred(const StoreProduct& product) override {
        seen.push_back("deferred " + product.id);
    }
    Seen seen;
    // The answer given to the store for a delivery. A test sets Pending here to keep the purchase
    // open until it is confirmed.
    StorePurchaseResult result = StorePurchaseResult::Complete;
};

class RecordingPrompt : public IStoreConfirmView {
  public:
    void AskToConfirm(const StoreProduct& product) override { seen.push_back("ask " + product.id); }
    void Dismiss() override { seen.push_back("dismiss"); }
    Seen seen;
};

class LocalStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The list repeats one id and includes an empty one, so the shared store has to cope with
        // both before a test begins.
        store_.Initialize({"gems_100", "gems_500", "gems_100", ""}, listener_);
        // Drops what initialization reported, so the expected lists begin with the first purchase.
        listener_.seen.clear();
    }
    LocalStore store_;
    RecordingListener listener_;
};

TEST_F(LocalStoreTest, StandingDecisionSettlesEveryPurchase) {
    struct Case {
        LocalStore::Decision decision;
        Seen expected;
    };
    const Case cases[] = {
        {LocalStore::Decision::Approve, {"process gems_100 local-1"}},
        {LocalStore::Decision::Decline, {"failed gems_100 UserCancelled"}},
        {LocalStore::Decision::Defer, {"deferred gems_100"}},
    };
    for (const Case& c : cases) {
        // A store of its own for each case keeps deferred payments and transaction numbers from
        // carrying over.
        LocalStore store;
        RecordingListener listener;
        store.Initialize({"gems_100"}, listener);
        store.SetStandingDecision(c.decision);
        listener.seen.clear();
        store.Purchase("gems_100");
        EXPECT_EQ(listener.seen, c.expected);
    }
}

TEST_F(LocalStoreTest, DeferredPaymentIsSettledLater) {
    store_.SetStandingDecision(LocalStore::Decision::Defer);
    store_.Purchase("gems_100");
    store_.Purchase("gems_500");
    store_.Purchase("gems_100");  // its payment is still deferred
    // The repeated purchase is refused and does not enter the list twice, while the other product
    // could still be deferred beside the first.
    EXPECT_EQ(store_.deferred(), (Seen{"gems_100", "gems_500"}));
    // Settling works by product id in either order. A refusal here is reported as PaymentDeclined,
    // unlike the UserCancelled of a declined purchase.
    store_.SettleDeferred("gems_500", false);
    store_.SettleDeferred("gems_100", true);
    store_.SettleDeferred("gems_100", true);  // already settled: nothing
    EXPECT_EQ(
        listener_.seen,
        (Seen{"deferred gems_100", "deferred gems_500", "failed gems_100 ExistingPurchasePending",
              "failed gems_500 PaymentDeclined", "process gems_100 local-1"}));
    EXPECT_TRUE(store_.deferred().empty());
}

TEST_F(LocalStoreTest, PlayerIsAskedAndOnePurchaseWaitsAtATime) {
    RecordingPrompt prompt;
    store_.SetConfirmView(&prompt);
    // With a confirm view set, the purchase stops at the question and the listener hears nothing
    // until Answer is called.
    store_.Purchase("gems_500");
    EXPECT_EQ(store_.awaitingAnswer(), "gems_500");
    EXPECT_TRUE(listener_.seen.empty());
    // Refused at once although it is a different product: an open question blocks the whole store,
    // whereas a deferred payment blocks its own product.
    store_.Purchase("gems_100");
    store_.Answer(LocalStore::Decision::Decline);
    store_.Answer(LocalStore::Decision::Approve);  // nothing waits any more
    store_.Purchase("gems_100");
    store_.Answer(LocalStore::Decision::Approve);
    // The refused and declined purchases use up no transaction number, so the first approved one
    // is still local-1.
    EXPECT_EQ(listener_.seen, (Seen{"failed gems_100 ExistingPurchasePending",
                                    "failed gems_500 UserCancelled", "process gems_100 local-1"}));
    // The refused purchase raised no question, and the surplus answer caused no second dismissal.
    EXPECT_EQ(prompt.seen, (Seen{"ask gems_500", "dismiss", "ask gems_100", "dismiss"}));
    EXPECT_FALSE(store_.awaitingAnswer());
}

TEST_F(LocalStoreTest, ProductsThatCannotBeBoughtFailWithTheirReason) {
    // Approval is the standing decision, so a failure below must come from the product itself.
    store_.SetStandingDecision(LocalStore::Decision::Approve);
    store_.SetAvailable("gems_500", false);
    store_.Purchase("gems_500");
    // An id the store does not know fails with the same reason as a product switched off.
    store_.Purchase("gems_9999");
    EXPECT_EQ(listener_.seen,
              (Seen{"failed gems_500 ProductUnavailable", "failed gems_9999 ProductUnavailable"}));
    // Asserted, not just expected, because the next line dereferences the pointer.
    ASSERT_NE(store_.WithID("gems_100"), nullptr);
    EXPECT_EQ(store_.WithID("gems_100")->type, StoreProductType::Consumable);
    EXPECT_EQ(store_.WithID("gems_9999"), nullptr);
}

TEST_F(LocalStoreTest, PurchasesBeforeASuccessfulInitialisationFail) {
    LogCapture log;
    LocalStore fresh;
    fresh.Purchase("gems_100");  // no listener to tell: logged
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "before the store was initialised"));

    RecordingListener listener;
    // An empty product list makes initialization fail, yet the listener is kept: the purchase
    // after it is reported there as PurchasingUnavailable.
    fresh.Initialize({}, listener);
    EXPECT_FALSE(fresh.initialized());
    fresh.Purchase("gems_100");
    EXPECT_EQ(listener.seen,
              (Seen{"init failed NoProductsAvailable", "failed gems_100 PurchasingUnavailable"}));
}

TEST_F(LocalStoreTest, PendingDeliveriesWaitForConfirmation) {
    store_.SetStandingDecision(LocalStore::Decision::Approve);
    listener_.result = StorePurchaseResult::Pending;
    store_.Purchase("gems_100");
    // The listener answered Pending, so the approved purchase stays listed until it is confirmed.
    EXPECT_EQ(store_.pendingConfirmation(), (Seen{"gems_100"}));
    store_.ConfirmPendingPurchase("gems_100");
    EXPECT_TRUE(store_.pendingConfirmation().empty());
    bool restored = false;
    store_.RestorePurchases([&](bool ok) { restored = ok; });
    // Checked straight after the call, so the callback has to run before RestorePurchases returns.
    EXPECT_TRUE(restored);
}

}  // namespace
}  // namespace Toffola::Platform

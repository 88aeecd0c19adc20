/*
 * Takes gem purchases from the choice of a pack, through the player's or a preset answer, to the
 * delivery that adds the gems. `waitedPurchaseGems` holds the size of the pack chosen last, but
 * the product delivered decides what is granted, and the tests let the two differ on purpose.
 * Further tests cover purchases that must be refused or ignored with a log entry, a store that
 * cannot initialise, and the parsing of the store's record. The store is reached through a static
 * instance, so a map has to be open first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "monetisation/StoreIntegration.h"
#include "monetisation/StoreScriptable.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/ui/Text.h"
#include "progress/GuestRecord.h"
#include "progress/InitScript.h"
#include "tests/monetisation/support/AdsWorld.h"

namespace Toffola::Scripts::Monetisation {
namespace {

using Core::InitScript;
using Decision = Platform::LocalStore::Decision;
using Platform::LogLevel;
using Testing::MapWithAds;

constexpr const char* kConfirm = "CanvasAds/PurchaseConfirm/Window";

int Gems() {
    return Core::GuestRecord::User().Score;
}

Platform::LocalStore& Store() {
    return StoreIntegration::THIS->store();
}

// Chooses pack `n` (1-3) in the gem shop.
bool ChoosePack(MapWithAds& map, int n) {
    // The second click needs the shop opened by the first, so && stops at a click that fails and
    // the caller sees one result for both.
    return map.world.Click("Gems/Plus") &&
           map.world.Click("GemsShop/Image/Pack" + std::to_string(n) + "/Buy");
}

// The first purchase is cancelled and the second confirmed in the same session, which shows that a
// cancelled one does not block the next. Only pack 2 is paid for, so the balance is 150 and not
// 550.
TEST(Store, ThePackChosenIsConfirmedByThePlayerAndACancelledOneGrantsNothing) {
    MapWithAds map(5, 0);
    Platform::LogCapture log;
    ASSERT_TRUE(ChoosePack(map, 3));
    EXPECT_FALSE(map.world.Active("GemsShop"));
    ASSERT_TRUE(map.world.Active(kConfirm));
    EXPECT_EQ(map.world.Text(std::string(kConfirm) + "/Question"), "Buy 400 gems for 4.99?");
    // Recorded as soon as the pack is chosen, before the player has answered.
    EXPECT_EQ(InitScript::waitedPurchaseGems, 400);
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "Purchasing product asychronously: 'toffola.gems.400'"));
    ASSERT_TRUE(map.world.Click(std::string(kConfirm) + "/Cancel"));
    EXPECT_FALSE(map.world.Active(kConfirm));
    EXPECT_EQ(Gems(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "OnPurchaseFailed: FAIL. Product: 'toffola.gems.400', "
                             "PurchaseFailureReason: UserCancelled"));
    ASSERT_TRUE(ChoosePack(map, 2));
    ASSERT_TRUE(map.world.Click(std::string(kConfirm) + "/Buy"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "ProcessPurchase: PASS. Product: 'toffola.gems.150'"));
    EXPECT_EQ(Gems(), 150);
    EXPECT_EQ(InitScript::Gems, 150);
    // A completed delivery clears the waiting amount. Cancelling or declining gives no such
    // promise: the next test still finds 400 after a declined pack 3.
    EXPECT_EQ(InitScript::waitedPurchaseGems, 0);
    EXPECT_TRUE(Store().pendingConfirmation().empty());  // reported complete
}

TEST(Store, ADeliveryGrantsThePackPaidForWhateverWasChosenSince) {
    MapWithAds map(5, 0);
    Platform::LogCapture log;
    // A standing decision answers the purchase by itself, so no click in the confirmation window
    // follows.
    Store().SetStandingDecision(Decision::Defer);
    ASSERT_TRUE(ChoosePack(map, 1));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Purchase deferred: toffola.gems.50"));
    EXPECT_EQ(Gems(), 0);
    // Pack 3 chosen and declined while pack 1 waits for approval.
    Store().SetStandingDecision(Decision::Decline);
    ASSERT_TRUE(ChoosePack(map, 3));
    EXPECT_EQ(InitScript::waitedPurchaseGems, 400);
    // Pack 1 is approved while 400 is still the amount waited for. The balance must become 50,
    // which proves that the grant follows the product's id and not the last choice.
    Store().SettleDeferred("toffola.gems.50", true);
    EXPECT_EQ(Gems(), 50);
    // A delivery with nothing waited (the game restarted in between) grants its pack too.
    Store().SetStandingDecision(Decision::Defer);
    ASSERT_TRUE(ChoosePack(map, 2));
    // Clearing the amount by hand stands in for the restart. The delivery of pack 2 then adds 150
    // to the 50 already there, giving 200.
    InitScript::waitedPurchaseGems = 0;
    Store().SettleDeferred("toffola.gems.150", true);
    EXPECT_EQ(Gems(), 200);
    EXPECT_EQ(InitScript::waitedPurchaseGems, 0);
}

// A purchase that must come to nothing: `act` gets the map's running store, and `level` and
// `logged` describe the entry it has to leave.
struct BadPurchase {
    const char* what;
    std::function<void(StoreIntegration&)> act;
    LogLevel level;
    const char* logged;
};

class PurchasesThatGrantNothing : public ::testing::TestWithParam<BadPurchase> {};

// The guest starts with 7 gems, not 0, so a balance that was reset would be noticed as well as one
// that grew. The two frames give a confirmation window the chance to appear before its absence is
// checked.
TEST_P(PurchasesThatGrantNothing, AreLoggedAndLeaveTheGemsAlone) {
    MapWithAds map(5, 7);
    Platform::LogCapture log;
    GetParam().act(*StoreIntegration::THIS);
    map.world.Frames(2);
    EXPECT_TRUE(log.Contains(GetParam().level, GetParam().logged));
    EXPECT_EQ(Gems(), 7);
    EXPECT_FALSE(map.world.Active(kConfirm));
}

// Pack numbers passed to BuyPack count from zero while the message counts from one, so 7 is logged
// as pack 8. A delivered product that is no pack is still answered with Complete, though it grants
// nothing. The first case calls a component in the same step that adds it, before it has had a
// frame to start.
INSTANTIATE_TEST_SUITE_P(
    Map, PurchasesThatGrantNothing,
    ::testing::Values(
        BadPurchase{"BeforeInitialisation",
                    [](StoreIntegration& store) {
                        // A store component that has not started yet.
                        auto* other = store.gameObject()->AddComponent<StoreIntegration>();
                        // Called on the new component, not on the map's store, which is already
                        // initialised and would accept this product.
                        other->BuyProductID("toffola.gems.50");
                    },
                    LogLevel::Warning, "BuyProductID FAIL. Not initialized."},
        BadPurchase{"UnknownProduct",
                    [](StoreIntegration& store) { store.BuyProductID("toffola.coins.999"); },
                    LogLevel::Warning,
                    "BuyProductID: FAIL. Not purchasing product, either is not found or is "
                    "not available for purchase"},
        BadPurchase{"OffSale",
                    [](StoreIntegration& store) {
                        store.store().SetAvailable("toffola.gems.50", false);
                        store.BuyProductID("toffola.gems.50");
                    },
                    LogLevel::Warning, "either is not found or is not available"},
        BadPurchase{"NoSuchPack", [](StoreIntegration& store) { store.BuyPack(7); },
                    LogLevel::Warning, "No product for gem pack 8"},
        BadPurchase{"DeliveredButNotAPack",
                    [](StoreIntegration& store) {
                        Platform::StoreProduct other{"toffola.coins.999"};
                        EXPECT_EQ(store.ProcessPurchase(other),
                                  Platform::StorePurchaseResult::Complete);
                    },
                    LogLevel::Warning, "ProcessPurchase: FAIL. Unrecognized product"},
        BadPurchase{"Restore", [](StoreIntegration& store) { store.RestorePurchases(); },
                    LogLevel::Warning,
                    "RestorePurchases FAIL. Not supported on this platform. Current = Linux"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Store, AStoreWithoutProductsFailsToInitialiseAndRefusesPurchases) {
    MapWithAds map(5, 0);
    Platform::LogCapture log;
    auto* holder = Platform::GameObject::Create("OtherStore");
    // Kept inactive so that the ids can be cleared before initialisation, which the test then
    // calls by hand. With no products it fails, and a later purchase meets the same refusal as in
    // a store that never started.
    holder->SetActive(false);
    auto* store = holder->AddComponent<StoreIntegration>();
    store->settings.InAppIDs.clear();
    store->InitializePurchasing();
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "OnInitializeFailed InitializationFailureReason:NoProductsAvailable"));
    store->BuyProductID("toffola.gems.50");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "BuyProductID FAIL. Not initialized."));
    EXPECT_EQ(Gems(), 0);
}

// Of the four packs only the first is kept; a count of 0, a count given as text and an entry that
// is no object are dropped. An unknown decision leaves the field empty instead of choosing one.
// The last check shows that a record may hold a decision alone.
TEST(StoreRecord, BadPacksAndAnUnknownAnswerAreLeftOutWithAWarning) {
    Platform::LogCapture log;
    const auto s = StoreScriptable::Parse(nlohmann::json::parse(R"({
        "InAppIDs": ["a", "b"],
        "gemsProducts": [{"count": 20, "price": "1.00"}, {"count": 0}, {"count": "many"}, 5],
        "decision": "maybe"
    })"));
    EXPECT_EQ(s.InAppIDs, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(s.gemsProducts.size(), 1u);
    EXPECT_EQ(s.gemsProducts[0].count, 20);
    EXPECT_FALSE(s.decision.has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown decision \"maybe\""));
    EXPECT_EQ(StoreScriptable::Parse(nlohmann::json::parse(R"({"decision": "defer"})")).decision,
              Decision::Defer);
}

}  // namespace
}  // namespace Toffola::Scripts::Monetisation

/*
 * Plays the bonus wheel on the headless map scene, with the test supplying the server time. A spin
 * runs from the map button to the popup, where the buy button charges the price on its label and
 * turns the disc; the popup then closes by itself. The stored values "Spinned" (the count) and
 * "Spin" (the date) decide the next price and whether the button shows, so tests either build them
 * up by spinning or write them directly. Tests about prices empty the wheel's segments, so that a
 * prize cannot change the balance.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "progress/BonusSpin.h"
#include "progress/BonusSpinButton.h"
#include "progress/GuestRecord.h"
#include "progress/MenuReference.h"
#include "progress/Tongue.h"
#include "scenes/ProgressArt.h"
#include "tests/progress/support/MapWorld.h"

namespace Toffola::Scripts::GUI {
namespace {

using Core::GuestRecord;
using Platform::PlayerPrefs;
using ::testing::Contains;
using Testing::MapWorld;
using ::testing::Not;

constexpr const char* kT0 = "2026-12-25 10:00:00";

// Looks the wheel up afresh on each call, because OpenMap loads the scene again and a pointer kept
// from before would belong to the old map. The map must be open.
BonusSpin* Wheel() {
    return MenuReference::THIS->BonusSpin->GetComponent<BonusSpin>();
}

bool ButtonShown() {
    return MapWorld::Find("BonusSpinButton") != nullptr;
}

// The price follows the number of spins made: free, 10, then 20, so 30 gems go 30, 20, 0. The
// third spin hides the button until a day has passed since the stored date.
TEST(BonusWheel, PricesRunFree1020AndTheButtonHidesAfterThreeSpinsUntil24HoursLater) {
    MapWorld world;
    GuestRecord::User().Score = 30;
    GuestRecord::Store();
    world.OpenMap();
    world.Answer(kT0);
    // No segment wins anything here, so the balance shows the prices alone.
    Wheel()->boosts.clear();
    const struct {
        const char* price;
        int gemsAfter;
    } spins[] = {{"Free", 30}, {"10", 20}, {"20", 0}};
    for (int spin = 0; spin < 3; ++spin) {
        ASSERT_TRUE(ButtonShown()) << spin;
        ASSERT_TRUE(world.Click("BonusSpinButton"));
        EXPECT_EQ(world.Text("BonusSpin/Image/BuyPlay/Price"), spins[spin].price);
        EXPECT_EQ(world.Active("BonusSpin/Image/BuyPlay/Gem"), spin > 0);
        ASSERT_TRUE(world.Click("BonusSpin/Image/BuyPlay"));
        ASSERT_TRUE(
            world.RunUntil([] { return !MenuReference::THIS->BonusSpin->activeSelf(); }, 20));
        EXPECT_EQ(GuestRecord::User().Score, spins[spin].gemsAfter);
        EXPECT_EQ(PlayerPrefs::GetInt("Spinned"), spin + 1);
        // The first 14 characters end after the hour ("2026-12-25 10:"). Minutes and seconds are
        // left out because the clock runs on while the wheel turns.
        EXPECT_EQ(PlayerPrefs::GetString("Spin").substr(0, 14), std::string(kT0).substr(0, 14));
    }
    EXPECT_FALSE(ButtonShown());
    // 23 hours later, on a new map: still hidden; 24 hours: back, and free again.
    world.OpenMap();
    world.Answer(MapWorld::At(kT0, 23 * 3600));
    EXPECT_FALSE(ButtonShown());
    world.OpenMap();
    // The extra 60 s allow for the stored spin date being a little later than kT0, as the three
    // spins took time themselves.
    world.Answer(MapWorld::At(kT0, 24 * 3600 + 60));
    ASSERT_TRUE(ButtonShown());
    EXPECT_EQ(PlayerPrefs::GetInt("Spinned"), 0);
    ASSERT_TRUE(world.Click("BonusSpinButton"));
    EXPECT_EQ(world.Text("BonusSpin/Image/BuyPlay/Price"), "Free");
}

TEST(BonusWheel, SpinsAreChargedTheirPriceAndTooFewGemsOpenTheGemShop) {
    MapWorld world;
    GuestRecord::User().Score = 15;
    GuestRecord::Store();
    world.OpenMap();
    world.Answer(kT0);
    // Set before the popup opens, so that it offers the second price: 15 - 10 leaves 5 gems, too
    // few for the 20 of the next spin.
    PlayerPrefs::SetInt("Spinned", 1);
    ASSERT_TRUE(world.Click("BonusSpinButton"));
    BonusSpin* wheel = Wheel();
    // No segments win anything here, so the balance shows the price alone.
    wheel->boosts.clear();
    ASSERT_TRUE(world.Click("BonusSpin/Image/BuyPlay"));
    EXPECT_EQ(GuestRecord::User().Score, 5);
    EXPECT_TRUE(wheel->spin);
    // The close button is locked while the wheel turns, so the popup cannot be left in the middle
    // of a paid spin.
    EXPECT_FALSE(wheel->closeButton->GetComponent<Platform::Button>()->interactable);
    ASSERT_TRUE(world.RunUntil([] { return !MenuReference::THIS->BonusSpin->activeSelf(); }, 20));
    EXPECT_TRUE(world.log().Contains("Bonus wheel: the wheel has no segments"));
    // The third spin costs 20: refused, the gem shop opens, the button works again.
    ASSERT_TRUE(world.Click("BonusSpinButton"));
    ASSERT_TRUE(world.Click("BonusSpin/Image/BuyPlay"));
    EXPECT_EQ(GuestRecord::User().Score, 5);
    EXPECT_FALSE(Wheel()->spin);
    EXPECT_THAT(MapWorld::Popups(), Contains("GemsShop"));
    EXPECT_TRUE(Wheel()->buyButton->interactable);
    // A price that does not read: logged, no spin.
    MenuReference::THIS->GemsShop->SetActive(false);
    // The charge is read from the label's text, so a word there stops the spin before the wheel
    // turns.
    Wheel()->priceButton->text = "ten";
    ASSERT_TRUE(world.Click("BonusSpin/Image/BuyPlay"));
    EXPECT_FALSE(Wheel()->spin);
    EXPECT_TRUE(world.log().Contains("Bonus wheel: the label \"ten\" is not a number"));
}

TEST(BonusWheel, TheSegmentStandingHighestIsTheReward) {
    struct Case {
        int segment;
        int gems;
        int stripes;
        const char* title;
        const char* caption;
    } cases[] = {{0, 5, 0, "You got coins", "Coins"},
                 {1, 0, 2, "You got the boost", "Striped sweets"}};
    for (const Case& c : cases) {
        MapWorld world;
        world.OpenMap();
        MenuReference::THIS->BonusSpin->SetActive(true);
        BonusSpin* wheel = Wheel();
        // Turn the disc so that the segment's middle stands straight up.
        const float step = 360.0f / Scenes::ProgressArt::kWheelSegments;
        // A segment's middle lies half a step beyond its start, so segment 0 needs half a step of
        // turn and segment 1 one and a half.
        wheel->rb->gameObject()->transform()->SetLocalRotation(
            step * (static_cast<float>(c.segment) + 0.5f));
        EXPECT_EQ(wheel->HighestSegment(),
                  wheel->boosts[static_cast<std::size_t>(c.segment)].Get());
        // Pays out for the disc as it stands, without a spin, which keeps the result independent
        // of how far a real spin would turn.
        wheel->CheckSpin();
        EXPECT_EQ(GuestRecord::User().Score, c.gems);
        EXPECT_EQ(PlayerPrefs::GetInt("Stripes"), c.stripes);
        EXPECT_EQ(world.Text("Reward/Image/Title"), c.title);
        EXPECT_EQ(world.Text("Reward/Image/Caption"), c.caption);
    }
}

TEST(BonusWheel, ThePegsTickAtThePointerWhileTheWheelTurns) {
    MapWorld world;
    world.OpenMap();
    world.Answer(kT0);
    ASSERT_TRUE(world.Click("BonusSpinButton"));
    // The pointer is looked up after the click has opened the popup it belongs to.
    auto* tongue = MapWorld::Find("Tongue")->GetComponent<Tongue>();
    ASSERT_TRUE(world.Click("BonusSpin/Image/BuyPlay"));
    world.RunFor(1);
    EXPECT_GT(tongue->ticks(), 4);
}

// Three spins are on record from an hour before the answer. Without a time the 24 hours cannot be
// judged, so the button stays; the answer shows that only 3600 s have passed and hides it.
TEST(BonusWheel, WithoutServerTimeTheButtonWaitsForIt) {
    MapWorld world;
    PlayerPrefs::SetString("Spin", kT0);
    PlayerPrefs::SetInt("Spinned", 3);
    world.OpenMap();
    EXPECT_TRUE(ButtonShown());  // undecided
    world.Answer(MapWorld::At(kT0, 3600));
    EXPECT_FALSE(ButtonShown());
}

}  // namespace
}  // namespace Toffola::Scripts::GUI

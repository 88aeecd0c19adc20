/*
 * Follows a marmalade item from the hit until it leaves the board: its flies spend kLaunch, 3 s,
 * on the launch flight, then home in on an item each and destroy it. The tests put the marmalade
 * on a 6x6 board, may name targets through itemForEditor, and hit it with DestroyItem or directly
 * with Destroy. They then run the clock to just before or just after the end of the launch, since
 * that is when flies without a named target start to search. A wire on the square and a
 * switched-off launch are the two cases in which no fly sets out.
 */
#include <gtest/gtest.h>

#include <memory>

#include "board/ItemForEditor.h"
#include "board/Square.h"
#include "matching/ItemMarmalade.h"
#include "matching/MarmaladeFly.h"
#include "platform/core/GameObject.h"
#include "tests/matching/support/BonusWorld.h"

namespace Toffola::Tests {
namespace {

using Scripts::Items::Item;
using Scripts::Items::ItemMarmalade;
using Scripts::Items::ItemsTypes;
using Scripts::Items::MarmaladeFly;

const std::vector<std::string> kOpen = {"......", "......", "......", "......", "......", "......"};
// Five colours, moved on by one in each row, so neighbours differ and nothing matches before the
// marmalade is hit.
const std::vector<std::string> kColours = {"012340", "123401", "234012",
                                           "340123", "401234", "012340"};
constexpr float kLaunch = 2 * 1.5f;  // the launch flight, out and across

// The cast is unchecked, so the pool name here must stay one whose items are ItemMarmalade.
ItemMarmalade* PutMarmalade(BonusWorld& w, int col, int row) {
    return static_cast<ItemMarmalade*>(w.Put("MARMALADE", col, row));
}

// Returns a copy of the list, so a test can go on asking about the flies whatever later happens to
// the marmalade's own list.
std::vector<Platform::Ref<MarmaladeFly>> Flies(ItemMarmalade& m) {
    return m.marmalades;
}

TEST(ItemMarmaladeTest, AloneLaunchesAllFliesEachDestroyingOneItemThenGoesBack) {
    BonusWorld w;
    w.Make(kOpen, kColours);
    auto* m = PutMarmalade(w, 2, 2);
    auto flies = Flies(*m);
    ASSERT_EQ(flies.size(), 3u);
    const int score = w.host->score;
    m->DestroyItem(true, true);
    // 2.9 s, just short of the launch's end, so no fly can have reached an item yet.
    w.Run(kLaunch - 0.1f);
    for (const auto& fly : flies)
        EXPECT_TRUE(fly->gameObject()->activeSelf());
    EXPECT_TRUE(m->destroying);  // the cascade keeps waiting while the flies are out
    // Every fly in the air is one of the field's long destructions.
    EXPECT_EQ(w.field->GetDestroyingItems().size(), flies.size());
    w.Run(1.0f);
    for (const auto& fly : flies)
        EXPECT_FALSE(fly->gameObject()->activeSelf());
    EXPECT_FALSE(w.field->DestroyingItemsExist());
    // 40 points at least: 10 for the marmalade itself and 10 for the item of each of the three
    // flies.
    EXPECT_GE(w.host->score - score, 10 + 3 * 10);
    w.Run(0.2f);
    EXPECT_FALSE(m->gameObject()->activeInHierarchy());
}

TEST(ItemMarmaladeTest, EditorTargetsGoOneUnclaimedItemPerFlyInFlyOrder) {
    BonusWorld w;
    w.Make(kOpen, kColours);
    auto* m = PutMarmalade(w, 2, 2);
    m->itemForEditor = std::make_shared<Scripts::Items::ItemForEditor>();
    // Two positions for three flies: the first two get theirs in list order, and the third is left
    // to search for itself.
    m->itemForEditor->TargetMarmaladePositions = {{5, 5}, {0, 5}};
    Platform::Ref<Item> a = w.ItemAt(5, 5), b = w.ItemAt(0, 5);
    m->DestroyItem(true, true);
    // One frame is enough for the named targets to be handed out, long before the launch is over.
    w.RunFrames(1);
    auto flies = Flies(*m);
    EXPECT_EQ(flies[0]->TargetItem.Get(), a.Get());
    EXPECT_EQ(flies[1]->TargetItem.Get(), b.Get());
    EXPECT_FALSE(flies[2]->TargetItem);  // searches once its launch is over
    // The claim is also written on the item, as the fly's game object; a searching fly can tell
    // from it that the item is taken.
    EXPECT_EQ(a->marmaladeTarget.Get(), flies[0]->gameObject());
    w.Run(kLaunch + 0.6f);
    EXPECT_FALSE(BonusWorld::OnBoard(a));
    EXPECT_FALSE(BonusWorld::OnBoard(b));
}

TEST(ItemMarmaladeTest, SearchPrefersItemsThatCannotBeSwapped) {
    BonusWorld w;
    // The W lays a wire over the item at column 4, row 4, which keeps it from being swapped and so
    // makes it the preferred target.
    w.Make({"......", "......", "......", "......", "....W.", "......"}, kColours);
    auto* m = PutMarmalade(w, 0, 0);
    Platform::Ref<Item> caged = w.ItemAt(4, 4);
    m->DestroyItem(true, true);
    // Just past the launch: the flies have picked their targets but have had only 0.05 s to fly
    // towards them.
    w.Run(kLaunch + 0.05f);
    auto flies = Flies(*m);
    int onCaged = 0;
    for (const auto& fly : flies)
        if (fly->TargetItem.Get() == caged.Get()) ++onCaged;
    // One fly claims it; the others find it claimed and search on.
    EXPECT_LE(onCaged, 1);
    // Together with the upper bound above, this means exactly one fly is after the caged item.
    EXPECT_TRUE(std::any_of(flies.begin(), flies.end(),
                            [&](const auto& f) { return f->TargetItem.Get() == caged.Get(); }));
}

TEST(ItemMarmaladeTest, AFlyWhoseTargetIsDestroyedRetargetsInFlight) {
    BonusWorld w;
    w.Make(kOpen, kColours);
    auto* m = PutMarmalade(w, 2, 2);
    m->itemForEditor = std::make_shared<Scripts::Items::ItemForEditor>();
    m->itemForEditor->TargetMarmaladePositions = {{5, 5}};
    Platform::Ref<Item> first = w.ItemAt(5, 5);
    m->DestroyItem(true, true);
    auto fly = Flies(*m)[0];
    w.Run(kLaunch + 0.15f);  // homing
    ASSERT_EQ(fly->TargetItem.Get(), first.Get());
    // Destroys the target from outside while the fly is on its way; within two frames the fly must
    // hold a different one.
    first->DestroyItem(true, true);
    w.RunFrames(2);
    EXPECT_TRUE(fly->TargetItem);
    EXPECT_NE(fly->TargetItem.Get(), first.Get());
    // Kept apart from the fly, so the item can still be checked after the fly has hit it and gone
    // inactive.
    Platform::Ref<Item> second = fly->TargetItem;
    w.Run(0.6f);
    EXPECT_FALSE(BonusWorld::OnBoard(second));
    EXPECT_FALSE(fly->gameObject()->activeSelf());
}

TEST(ItemMarmaladeTest, AFlyCarryingAStripedKindTurnsAMulticolourIntoItAndItFires) {
    BonusWorld w;
    w.Make(kOpen, kColours);
    auto* m = PutMarmalade(w, 0, 0);
    w.Put("MULTICOLOR", 4, 3);
    Platform::Ref<Item> inColumn = w.ItemAt(4, 0);
    Platform::Ref<Item> inRow = w.ItemAt(0, 3);
    m->itemForEditor = std::make_shared<Scripts::Items::ItemForEditor>();
    m->itemForEditor->TargetMarmaladePositions = {{4, 3}};
    m->Destroy(m, nullptr);
    auto flies = Flies(*m);
    // The kind is set after the hit but before any time runs, so each fly carries it well before
    // it arrives.
    for (const auto& fly : flies)
        fly->nextItemType = ItemsTypes::VERTICAL_STRIPED;
    w.Run(kLaunch + 0.8f);
    // The multicolour became a vertical striped item, which cleared column 4.
    EXPECT_FALSE(BonusWorld::OnBoard(inColumn));
    // This item shares row 3 with the multicolour. Its survival, with column 4 cleared, shows that
    // the new line was vertical and not horizontal.
    EXPECT_TRUE(BonusWorld::OnBoard(inRow));
    EXPECT_TRUE(std::find(w.flashes.begin(), w.flashes.end(), false) != w.flashes.end());
}

TEST(ItemMarmaladeTest, OnAWireItOnlyLosesTheWireAndStaysMarked) {
    BonusWorld w;
    w.Make({"......", "......", "..W...", "......", "......", "......"}, kColours);
    auto* m = PutMarmalade(w, 2, 2);
    // Destroy is called directly here, so the mark is set by hand first; the wire takes the hit,
    // and the mark must outlive it without a launch starting.
    m->SetDestroying(true);
    m->Destroy(m, nullptr);
    w.Run(0.5f);
    EXPECT_TRUE(m->destroying);
    EXPECT_FALSE(m->destroyStarted);
    for (const auto& fly : Flies(*m))
        EXPECT_FALSE(fly->TargetItem);
}

TEST(ItemMarmaladeTest, WithoutLaunchItLeavesAtOnce) {
    BonusWorld w;
    w.Make(kOpen, kColours);
    auto* m = PutMarmalade(w, 2, 2);
    m->noMarmaladeLaunch = true;
    const int score = w.host->score;
    m->DestroyItem(true, true);
    // 0.3 s is a tenth of the launch time, so the item cannot have waited for any flight; the
    // score of 10 is its own, with no fly's item added.
    w.Run(0.3f);
    EXPECT_FALSE(m->gameObject()->activeInHierarchy());
    EXPECT_EQ(w.host->score - score, 10);
}

}  // namespace
}  // namespace Toffola::Tests

/*
 * Steps through a package's explosion on a 5x5 board: after a short delay the 3x3 block around it
 * is destroyed, the pictures of the items further out are pushed and come back, and falling stays
 * blocked until the package itself is gone. The first test advances the clock in small stages and
 * reads the score, counted squares, picture positions and fall stop between them, so its steps
 * depend on the time already spent. The second hits a package on a wired square twice.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

#include "board/Square.h"
#include "matching/ItemPackage.h"
#include "tests/matching/support/BonusWorld.h"

namespace Toffola::Tests {
namespace {

using Scripts::Items::Item;

const std::vector<std::string> kOpen = {".....", ".....", ".....", ".....", "....."};
const std::vector<std::string> kColours = {"01234", "12340", "23401", "34012", "40123"};

TEST(ItemPackageTest, ExplodesItsBlockAfterTheDelayAndHoldsFallingFor105Seconds) {
    BonusWorld w;
    w.Make(kOpen, kColours);
    Item* package = w.Put("PACKAGE", 2, 2, 0);
    std::vector<Platform::Ref<Item>> block, ring;
    // Within one step of (2, 2) both ways makes the block, nine cells with the package's own; the
    // other sixteen go to the ring.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            (std::abs(r - 2) <= 1 && std::abs(c - 2) <= 1 ? block : ring)
                .emplace_back(w.ItemAt(c, r));
    const int score = w.host->score;
    package->DestroyItem(true, true);
    w.Run(0.3f);
    EXPECT_EQ(w.host->score - score, 10);  // only the package itself so far
    // Its field counts it as a long destruction (the turn cannot end) until it is removed.
    ASSERT_EQ(w.field->GetDestroyingItems().size(), 1u);
    EXPECT_EQ(w.field->GetDestroyingItems().front(),
              static_cast<Scripts::Items::ItemPackage*>(package));
    EXPECT_TRUE(BonusWorld::OnBoard(block.front()));
    w.Run(0.1f);
    // 10 for the package and 8 x 10 for its neighbours, so the block goes between 0.3 and 0.4 s.
    EXPECT_EQ(w.host->score - score, 90);
    // The shock wave pushes the second ring's pictures outward a little after 0.51 s.
    Platform::Ref<Item> corner = w.ItemAt(0, 0);
    // The push moves the picture, a child of the item's object, so it is measured in local
    // position.
    Platform::Transform* picture = corner->gameObject()->GetChild(0)->transform();
    const auto rest = picture->localPosition();
    float moved = 0.0f;
    // The picture swings out and back, so the largest offset over ten frames is kept; a single
    // reading could fall on a moment of rest.
    for (int f = 0; f < 10; ++f) {
        w.RunFrames(1);
        moved = std::max(moved, (picture->localPosition() - rest).magnitude());
    }
    for (const auto& it : block) {
        // The package is in the block list as well but stays on the board until its hold on
        // falling ends, so it is checked last.
        if (it != package) {
            EXPECT_FALSE(BonusWorld::OnBoard(it));
        }
    }
    // The second and third rings are only pushed.
    for (const auto& it : ring)
        EXPECT_TRUE(BonusWorld::OnBoard(it));
    EXPECT_EQ(w.target->squares.size(), 9u);
    EXPECT_GT(moved, 0.05f);
    EXPECT_TRUE(BonusWorld::OnBoard(corner));
    w.Run(0.4f);  // 0.95 s after the start
    EXPECT_EQ(picture->localPosition(), rest);
    EXPECT_TRUE(w.host->StopFall());
    EXPECT_TRUE(w.field->DestroyingItemsExist());
    // About 1.15 s after the start, past the 1.05 s hold.
    w.Run(0.2f);
    EXPECT_FALSE(w.host->StopFall());
    EXPECT_FALSE(package->gameObject()->activeInHierarchy());
    EXPECT_FALSE(w.field->DestroyingItemsExist());
}

TEST(ItemPackageTest, OnAWireOnlyLosesTheWireAndExplodesOnTheNextHit) {
    BonusWorld w;
    w.Make({".....", ".....", "..W..", ".....", "....."}, kColours);
    Item* package = w.Put("PACKAGE", 2, 2, 0);
    Platform::Ref<Item> neighbour = w.ItemAt(1, 2);
    package->Destroy(package, nullptr);
    w.Run(0.5f);
    EXPECT_TRUE(BonusWorld::OnBoard(neighbour));
    // The mark must be off after the wire took the first hit; the same call then sets off the
    // explosion.
    EXPECT_FALSE(package->destroying);
    package->Destroy(package, nullptr);
    w.Run(0.5f);
    EXPECT_FALSE(BonusWorld::OnBoard(neighbour));
}

}  // namespace
}  // namespace Toffola::Tests

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/ItemLineScan.h"
#include "board/Square.h"
#include "board/SquareTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/board/support/ItemWorld.h"

namespace Toffola::Tests {
namespace {

using Scripts::Items::Item;
using Scripts::Items::ItemMatch;

// Five colours in rows shifted by two: no line anywhere and none after items move down a little.
const std::vector<std::string> kColours{"01234", "23401", "40123", "12340",
                                        "34012", "01234", "23401"};

// What one item did, frame by frame.
struct Track {
    Platform::Ref<Item> item;
    int routines = 0;       // fall routines started
    float longestStep = 0;  // the largest move between two frames
    std::vector<Platform::Vector3> positions;
    int lastFallingID = 0;
};

class ItemFallTest : public ::testing::Test {
  protected:
    void TearDown() override {
        EXPECT_TRUE(world.invariants.violations.empty()) << world.invariants.violations.front();
        for (int id : hooks_)
            world.engine.RemovePhaseHook(id);
    }
    void Build(const std::vector<std::string>& cells,
               const std::vector<std::string>& colours = kColours) {
        Build(ItemWorld::Layout(cells), colours);
    }
    void Build(const Scripts::Level::FieldData& data,
               const std::vector<std::string>& colours = kColours) {
        world.WatchInvariants();
        ASSERT_TRUE(world.Build(data, colours));
    }
    // Follows `item` from now on.
    Track& Follow(Item* item) {
        tracks_.push_back(std::make_unique<Track>());
        Track* t = tracks_.back().get();
        t->item = item;
        t->positions.push_back(item->transform()->position());
        hooks_.push_back(world.engine.AddPhaseHook(Platform::FramePhase::Cleanup, [t] {
            Item* it = t->item.Get();
            if (!it) return;
            if (it->fallingID > 0 && t->lastFallingID == 0) ++t->routines;
            t->lastFallingID = it->fallingID;
            const auto p = it->transform()->position();
            const auto& q = t->positions.back();
            t->longestStep = std::max(t->longestStep, std::hypot(p.x - q.x, p.y - q.y));
            t->positions.push_back(p);
        }));
        return *t;
    }
    void DestroyAt(int col, int row) {
        Item* it = world.ItemAt(col, row);
        ASSERT_TRUE(it) << col << "," << row;
        it->DestroyItem();
    }
    // Runs until the destroyed items are gone (a physics step after the call).
    void RunUntilGone(Item* item) {
        Platform::Ref<Item> ref = item;
        world.engine.RunUntil([&] { return !ref || !ref->gameObject()->activeInHierarchy(); }, 1.0);
    }
    bool Rests(Item* item, int col, int row) {
        if (world.ItemAt(col, row) != item || item->square.Get() != world.At(col, row))
            return false;
        const auto a = item->transform()->position();
        const auto b = world.At(col, row)->transform()->position();
        return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
    }

    ItemWorld world;

  private:
    std::vector<std::unique_ptr<Track>> tracks_;
    std::vector<int> hooks_;
};

const std::vector<std::string> kOpen5x7{".....", ".....", ".....", ".....",
                                        ".....", ".....", "....."};

// The item of column 2, row 2 ends on the bottom square, (2, 6), in a single fall routine:
// either the four squares below it are emptied together and it takes the farthest at once, or
// they are emptied one after the other while it moves and it claims each at half-way.
struct FarthestCase {
    const char* name;
    bool together;
};

class ItemFarthestFallTest : public ItemFallTest,
                             public ::testing::WithParamInterface<FarthestCase> {};

TEST_P(ItemFarthestFallTest, FallsToTheFarthestFreeSquareInOneRoutine) {
    Build(kOpen5x7);
    Item* item = world.ItemAt(2, 2);
    Track& track = Follow(item);
    if (GetParam().together) {
        for (int row = 3; row <= 6; ++row)
            DestroyAt(2, row);
        world.RunFrames(2);
        EXPECT_EQ(item->square.Get(), world.At(2, 6));  // claimed at once
    } else {
        // Empty the next square below each time the item has claimed the last one.
        for (int row = 3; row <= 6; ++row) {
            Item* below = world.ItemAt(2, row);
            ASSERT_TRUE(below);
            below->DestroyItem();
            RunUntilGone(below);
            ASSERT_TRUE(
                world.engine.RunUntil([&] { return item->square.Get() == world.At(2, row); }, 1.0))
                << "row " << row;
        }
    }
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    EXPECT_TRUE(Rests(item, 2, 6));
    EXPECT_EQ(track.routines, 1);
    EXPECT_LT(track.longestStep, 0.3f);  // it moved there, it did not jump
}

INSTANTIATE_TEST_SUITE_P(Fall, ItemFarthestFallTest,
                         ::testing::Values(FarthestCase{"together", true},
                                           FarthestCase{"one_after_another", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemFallTest, AWireHoldsItsItemAndANeighbourSlidesIn) {
    Build({".....", ".....", "..W..", ".....", "....."});
    Item* wired = world.ItemAt(2, 2);
    DestroyAt(2, 3);
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    EXPECT_TRUE(Rests(wired, 2, 2));
    // Nothing above can reach (2, 3) past the wire: a neighbour slid in diagonally.
    EXPECT_TRUE(world.ItemAt(2, 3));
}

TEST_F(ItemFallTest, AHeldFallKeepsNeighboursFromSlidingInUntilReleased) {
    Build({".....", ".....", "..W..", ".....", "....."});
    Item* left = world.ItemAt(1, 2);
    Item* right = world.ItemAt(3, 2);
    auto* blocker = Platform::GameObject::Create("blocker");
    world.host->stopFall.emplace_back(blocker);
    Item* gone = world.ItemAt(2, 3);
    DestroyAt(2, 3);
    RunUntilGone(gone);
    world.engine.RunFor(0.5);
    EXPECT_FALSE(world.ItemAt(2, 3));
    EXPECT_TRUE(Rests(left, 1, 2));
    EXPECT_TRUE(Rests(right, 3, 2));
    blocker->SetActive(false);
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    EXPECT_TRUE(world.ItemAt(2, 3));
}

TEST_F(ItemFallTest, UnderASolidBlockTheItemSlidesDownRightBeforeDownLeft) {
    // Columns 0 and 2 are closed by solid blocks in row 1; the item at (1, 1) can slide to
    // either (2, 2) or (0, 2) once both are empty.
    auto data = ItemWorld::Layout({"...", "S.S", "...", "..."});
    // Two levels each, so that the hit of the item destroyed below leaves the block closed.
    data.GetCell(1, 0)->obstacleLayer = data.GetCell(1, 2)->obstacleLayer = 2;
    Build(data, {"012", "120", "201", "012"});
    Item* middle = world.ItemAt(1, 1);
    DestroyAt(0, 2);
    DestroyAt(2, 2);
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    EXPECT_TRUE(Rests(middle, 2, 2)) << (middle->square ? middle->square->col : -1) << ","
                                     << (middle->square ? middle->square->row : -1);
    // The item that came down after it took the other side: both are filled.
    EXPECT_TRUE(world.ItemAt(0, 2));
    EXPECT_TRUE(world.ItemAt(1, 1));
}

// A spiral is made while its square is built, before the field takes its final place; it must
// still rest on its square. During play it falls like any item: when the item below it falls on
// (a match next to a spiral would destroy it, so the emptied square is two below), it follows,
// and the board has no square left empty.
TEST_F(ItemFallTest, ASpiralRestsOnItsSquareAndFallsIntoTheSquareBelow) {
    auto data = ItemWorld::Layout(kOpen5x7);
    data.GetCell(2, 2)->obstacle = Scripts::Level::SquareTypes::SpiralBlock;
    data.GetCell(2, 2)->obstacleLayer = 1;
    Build(data);
    Item* spiral = world.ItemAt(2, 2);
    ASSERT_TRUE(spiral);
    ASSERT_EQ(spiral->currentType, Scripts::Items::ItemsTypes::SPIRAL);
    EXPECT_TRUE(Rests(spiral, 2, 2));
    Item* below = world.ItemAt(2, 3);
    DestroyAt(2, 4);
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    ASSERT_TRUE(spiral->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Rests(below, 2, 4));
    EXPECT_TRUE(Rests(spiral, 2, 3));
    EXPECT_TRUE(world.ItemAt(2, 2));
    EXPECT_TRUE(world.field->GetEmptySquares().empty());
}

// A column falling down: (0, 0) and (0, 1) above a teleport at (0, 1) whose exit is `exit`;
// the exit falls down to the bottom. The item at (0, 1) goes through once the squares below the
// exit are emptied.
struct TeleportCase {
    const char* name;
    std::vector<std::string> cells;
    int exitCol, exitRow;
    bool reappears;  // the exit is more than 2 units away
};

void PrintTo(const TeleportCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemTeleportTest : public ItemFallTest, public ::testing::WithParamInterface<TeleportCase> {};

TEST_P(ItemTeleportTest, AnItemPassesATeleport) {
    const TeleportCase& c = GetParam();
    auto data = ItemWorld::Layout(c.cells);
    data.GetCell(1, 0)->teleportCoordinatesLinked = {c.exitCol, c.exitRow};
    Build(data, {"01", "12", "20", "01", "12", "20"});
    Item* item = world.ItemAt(0, 1);
    ASSERT_TRUE(item);
    Track& track = Follow(item);
    // Empty the exit's column below the exit, and the exit itself.
    for (int row = c.exitRow; row < static_cast<int>(c.cells.size()); ++row)
        DestroyAt(c.exitCol, row);
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    const int bottom = static_cast<int>(c.cells.size()) - 1;
    EXPECT_TRUE(Rests(item, c.exitCol, bottom)) << item->square->col << "," << item->square->row;
    const float exitY = world.At(c.exitCol, c.exitRow)->transform()->position().y;
    const float before = exitY + 1.2f;  // one square before the exit
    if (c.reappears) {
        // It jumped to one square before the exit and never crossed the board in between.
        EXPECT_GT(track.longestStep, 2.0f);
        const float originY = world.At(0, 1)->transform()->position().y;
        for (const auto& p : track.positions)
            EXPECT_FALSE(p.y < originY - 0.5f && p.y > before + 1e-3f) << p.y;
    } else {
        EXPECT_LT(track.longestStep, 0.3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Teleport, ItemTeleportTest,
    ::testing::Values(
        // (0, 1) leads to (0, 4), 3 squares further down past two holes.
        TeleportCase{"three_away", {"..", "..", "X.", "X.", "..", ".."}, 0, 4, true},
        // (0, 1) leads to its right neighbour (1, 1), 1.2 units away; column 1 has no other
        // way in.
        TeleportCase{"adjacent", {".X", "..", "..", "..", "..", ".."}, 1, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The line scan, recording which items looked for matches.
class RecordingScan : public Scripts::Items::ItemLineScan {
  public:
    std::vector<ItemMatch> GetMatchesAround(Item& item) override {
        asked.emplace_back(&item);
        return ItemLineScan::GetMatchesAround(item);
    }
    std::vector<Platform::Ref<Item>> asked;
    bool Asked(const Item* item) const {
        return std::any_of(asked.begin(), asked.end(),
                           [item](const auto& r) { return r.Get() == item; });
    }
};

// The item of (0, 3) lands on (0, 4) while the item of (1, 0) is still falling to (1, 4)
// beside it. With the same colour the landing item leaves the match search to the falling one.
struct NeighbourCase {
    const char* name;
    int fallingColour;
    bool landingLooks;
};

class ItemLandingTest : public ItemFallTest, public ::testing::WithParamInterface<NeighbourCase> {};

TEST_P(ItemLandingTest, LandingNextToAFallingItemOfTheSameColourDoesNotLook) {
    const NeighbourCase& c = GetParam();
    RecordingScan scan;
    Build({"...", "...", "...", "...", "..."}, {"012", "120", "201", "042", "120"});
    world.host->matchFinder = &scan;
    world.ItemAt(1, 0)->SetColor(c.fallingColour);
    Item* landing = world.ItemAt(0, 3);
    Item* falling = world.ItemAt(1, 0);
    landing->SetColor(3);
    DestroyAt(0, 4);
    for (int row = 1; row <= 4; ++row)
        DestroyAt(1, row);
    ASSERT_TRUE(
        world.engine.RunUntil([&] { return landing->square.Get() == world.At(0, 4); }, 1.0));
    // The landing item has settled and made its check before the long fall ends.
    ASSERT_TRUE(
        world.engine.RunUntil([&] { return !landing->falling && !landing->needFall; }, 1.0));
    world.engine.RunFor(0.3);
    ASSERT_TRUE(falling->falling) << "the neighbour must still be falling";
    EXPECT_EQ(scan.Asked(landing), c.landingLooks) << c.name;
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    EXPECT_TRUE(scan.Asked(falling));
    world.host->matchFinder = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Landing, ItemLandingTest,
                         ::testing::Values(NeighbourCase{"same_colour", 3, false},
                                           NeighbourCase{"other_colour", 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A resting item above (2, 3) falls in however that square comes free, also when nothing moves
// for a while before: resting items do not look again until a square of the field changes,
// and each of these ways counts as a change.
struct FreedCase {
    const char* name;
    bool solidBelow;  // (2, 3) is a solid block of one level instead of a plain square
    void (*free)(ItemWorld&);
};

class ItemFreedSquareTest : public ItemFallTest, public ::testing::WithParamInterface<FreedCase> {};

TEST_P(ItemFreedSquareTest, TheItemAboveFallsIntoTheFreedSquare) {
    auto cells = kOpen5x7;
    if (GetParam().solidBelow) cells[3] = "..S..";
    Build(cells);
    Item* above = world.ItemAt(2, 2);
    ASSERT_TRUE(above);
    world.RunFrames(30);
    GetParam().free(world);
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    EXPECT_TRUE(world.ItemAt(2, 3));
    EXPECT_TRUE(Rests(above, 2, 3)) << (above->square ? above->square->row : -1);
    EXPECT_TRUE(world.field->GetEmptySquares().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Fall, ItemFreedSquareTest,
    ::testing::Values(
        FreedCase{"item_destroyed", false, [](ItemWorld& w) { w.ItemAt(2, 3)->DestroyItem(); }},
        FreedCase{"item_taken_off", false,
                  [](ItemWorld& w) {
                      Item* it = w.ItemAt(2, 3);
                      w.At(2, 3)->SetItem(nullptr);
                      it->SetSquare(nullptr);
                      Platform::Object::Destroy(it->gameObject());
                  }},
        // Deleted while its square still names it: the square reads empty from then on.
        FreedCase{"item_deleted_on_its_square", false,
                  [](ItemWorld& w) { Platform::Object::Destroy(w.ItemAt(2, 3)->gameObject()); }},
        FreedCase{"block_broken", true, [](ItemWorld& w) { w.At(2, 3)->DestroyBlock(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemFallTest, AHeldFallPausesAndResumesWhereItStopped) {
    Build(kOpen5x7);
    Item* item = world.ItemAt(2, 2);
    DestroyAt(2, 6);
    for (int row = 3; row <= 5; ++row)
        DestroyAt(2, row);
    ASSERT_TRUE(world.engine.RunUntil([&] { return item->falling; }, 1.0));
    world.RunFrames(3);
    auto* blocker = Platform::GameObject::Create("blocker");
    world.host->stopFall.emplace_back(blocker);
    world.RunFrames(1);
    const auto held = item->transform()->position();
    world.engine.RunFor(0.5);
    EXPECT_EQ(item->transform()->position().y, held.y);
    EXPECT_TRUE(item->falling);
    blocker->SetActive(false);
    ASSERT_TRUE(world.RunUntilSettled()) << world.Busy();
    EXPECT_TRUE(Rests(item, 2, 6));
}

}  // namespace
}  // namespace Toffola::Tests

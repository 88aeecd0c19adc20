#include <gtest/gtest.h>

#include "board/Square.h"
#include "board/ThrivingBlock.h"
#include "platform/core/GameObject.h"
#include "tests/board/support/BoardWorld.h"

namespace Toffola::Tests {
namespace {

using Scripts::Blocks::Square;
using Scripts::Blocks::ThrivingBlock;
using Scripts::Level::FieldBoard;
using Scripts::Level::SquareTypes;

// layers_3x3.json, (col, row):
//   (0,1) sugar of two levels     (1,1) solid obstacle of two levels  (2,1) undestroyable rock
//   (1,2) jelly                   (2,2) wire over the item
class SquareTest : public ::testing::Test {
  protected:
    void SetUp() override {
        field = world.Build("layers_3x3.json");
        ASSERT_TRUE(field);
    }
    Square* At(int col, int row) { return field->GetSquare(col, row); }
    BoardWorld world;
    FieldBoard* field = nullptr;
};

TEST_F(SquareTest, LayersAreBuiltFromTheBlockTemplates) {
    struct Case {
        int col, row;
        SquareTypes type;
        std::size_t layers;
        bool in, out, obstacle;
    };
    const Case cases[] = {
        {0, 0, SquareTypes::EmptySquare, 0, true, true, false},
        {0, 1, SquareTypes::SugarSquare, 2, true, true, false},
        {1, 1, SquareTypes::SolidBlock, 2, false, false, true},
        {2, 1, SquareTypes::UndestrBlock, 1, false, false, true},
        {1, 2, SquareTypes::JellyBlock, 1, true, true, false},
        {2, 2, SquareTypes::WireBlock, 1, true, false, true},
    };
    for (const auto& c : cases) {
        Square* s = At(c.col, c.row);
        EXPECT_EQ(s->type, c.type) << c.col << "," << c.row;
        EXPECT_EQ(s->subSquares.size(), c.layers) << c.col << "," << c.row;
        EXPECT_EQ(s->CanGoInto(), c.in) << c.col << "," << c.row;
        EXPECT_EQ(s->CanGoOut(), c.out) << c.col << "," << c.row;
        EXPECT_EQ(s->IsObstacle(), c.obstacle) << c.col << "," << c.row;
    }
    EXPECT_EQ(At(1, 1)->subSquares.back()->mainSquqre.Get(), At(1, 1));
    EXPECT_TRUE(At(2, 1)->undestroyable);
    EXPECT_EQ(field->CountSquaresByType("Toffola.Scripts.TargetScripts.SugarSquare"), 2);
    EXPECT_EQ(field->CountSquaresByType("SolidBlock"), 2);
    EXPECT_EQ(field->CountSquaresByType("Nothing"), 0);
    // The wire keeps its item: it cannot be swapped or fall out.
    auto caged = field->GetLonelyItemsOrCage();
    ASSERT_EQ(caged.size(), 1u);
    EXPECT_EQ(caged[0], At(2, 2)->Item());
    // The rock's sequence is not linked to an enter square.
    EXPECT_FALSE(At(2, 2)->linkedEnterSquare);
    EXPECT_TRUE(At(0, 2)->linkedEnterSquare);
}

TEST_F(SquareTest, TwoLayerSolidBlockLosesOneLayerPerSecond) {
    Square* solid = At(1, 1);
    world.engine.RunFrame();
    solid->DestroyBlock();
    EXPECT_EQ(solid->subSquares.size(), 1u);
    EXPECT_EQ(solid->type, SquareTypes::SolidBlock);
    solid->DestroyBlock();  // within the second: protected
    EXPECT_EQ(solid->subSquares.size(), 1u);
    world.engine.RunFor(1.05);
    EXPECT_EQ(solid->destroyIteration, 0);
    solid->DestroyBlock();
    EXPECT_TRUE(solid->subSquares.empty());
    EXPECT_EQ(solid->type, SquareTypes::EmptySquare);
    EXPECT_TRUE(solid->IsFree());
    EXPECT_TRUE(solid->CanGoInto());
    EXPECT_FALSE(At(1, 2)->IsHaveSolidAbove());  // the square below is open to falls again
}

TEST_F(SquareTest, TwoHitsNextToASolidBlockWithinASecondBreakOneLayer) {
    Square* solid = At(1, 1);
    At(1, 0)->DestroyBlock();  // open square above the block
    EXPECT_EQ(solid->subSquares.size(), 1u);
    At(0, 1)->DestroyBlock();  // sugar beside it: its top lets items in, so it hits too
    EXPECT_EQ(solid->subSquares.size(), 1u);
    EXPECT_EQ(At(0, 1)->subSquares.size(), 1u);  // the sugar lost its own top layer
}

TEST_F(SquareTest, HittingAnObstacleDoesNotHitItsNeighbours) {
    At(1, 1)->DestroyBlock();
    EXPECT_EQ(At(0, 1)->subSquares.size(), 2u);  // the sugar beside is untouched
    EXPECT_EQ(At(1, 1)->subSquares.size(), 1u);
}

TEST_F(SquareTest, UndestroyableRockIgnoresHits) {
    At(2, 1)->DestroyBlock();
    EXPECT_EQ(At(2, 1)->subSquares.size(), 1u);
    EXPECT_EQ(At(2, 1)->type, SquareTypes::UndestrBlock);
}

TEST_F(SquareTest, JellyStaysWhileItsCellHitsTheObstaclesAround) {
    Square* jelly = At(1, 2);
    world.Destroy(jelly->Item());
    jelly->DestroyBlock();
    EXPECT_EQ(jelly->type, SquareTypes::JellyBlock);
    EXPECT_EQ(jelly->subSquares.size(), 1u);
    EXPECT_EQ(At(1, 1)->subSquares.size(), 1u);  // the solid block above was hit
}

TEST_F(SquareTest, ClearedEnterSquareRefillsAtOnceExceptDuringRegen) {
    Square* enter = At(0, 0);
    ASSERT_TRUE(enter->isEnterPoint);
    const int before = world.itemsMade;
    world.Destroy(enter->Item());
    EXPECT_NE(enter->Item(), nullptr);  // made the moment the square was cleared
    EXPECT_EQ(world.itemsMade, before + 1);
    EXPECT_TRUE(enter->Item()->falling);
    world.engine.RunFrame();  // the refill sees its item and ends
    world.regenLevel = true;
    world.Destroy(enter->Item());
    EXPECT_EQ(enter->Item(), nullptr);
}

TEST(SpreadingTest, OneBlockGrowsPerTurnOnTheFirstQualifyingNeighbour) {
    BoardWorld world;
    FieldBoard* field = world.Build("spreading.json");
    ASSERT_TRUE(field);
    world.engine.RunFrame();  // the spreading blocks start listening
    world.moveID = 1;
    world.turnEnd.Invoke();
    // The first block, at (0, 0), grows below itself; the second does nothing this turn.
    Square* grown = field->GetSquare(0, 1);
    EXPECT_EQ(grown->type, SquareTypes::ThrivingBlock);
    EXPECT_EQ(grown->Item(), nullptr);
    EXPECT_EQ(field->CountSquaresByType("ThrivingBlock"), 3);
    EXPECT_EQ(field->GetSquare(2, 1)->type, SquareTypes::EmptySquare);
    // The same move again changes nothing.
    world.turnEnd.Invoke();
    EXPECT_EQ(field->CountSquaresByType("ThrivingBlock"), 3);
    // A turn in which a spreading block was broken grows nothing.
    world.engine.RunFor(1.1);
    world.moveID = 2;
    field->context->thrivingBlockDestroyed = true;
    world.turnEnd.Invoke();
    EXPECT_EQ(field->CountSquaresByType("ThrivingBlock"), 3);
    field->context->thrivingBlockDestroyed = false;  // as the next cascade does when it starts
    // Breaking one marks the turn.
    world.engine.RunFor(1.1);
    field->GetSquare(0, 0)->DestroyBlock();
    world.engine.RunFrame();
    EXPECT_TRUE(field->context->thrivingBlockDestroyed);
}

}  // namespace
}  // namespace Toffola::Tests

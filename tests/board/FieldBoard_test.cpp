/*
 * Tests a FieldBoard built from fixture levels or hand-made field data: how its squares are linked
 * into fall paths, what its queries return, how items leave their squares, and how its cell array
 * keeps up with the items. Squares are addressed by column first, then row, with row 0 at the top.
 * A test builds its field in a BoardWorld of its own, which also destroys items and runs
 * destruction to its end. An enter square may refill as soon as it is emptied, so tests that count
 * or watch empty squares set world.regenLevel before taking items away.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "board/Square.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "tests/board/support/BoardFixtures.h"
#include "tests/board/support/BoardWorld.h"

namespace Toffola::Tests {
namespace {

using Scripts::Blocks::Square;
using Scripts::Items::Item;
using Scripts::Level::FieldBoard;
using Scripts::Level::IntVector2;
using Scripts::Level::SquareTypes;

// Turns a missing square into (-1, -1), so a null result can be compared and printed like a real
// cell instead of being dereferenced.
std::pair<int, int> CellOf(const Square* s) {
    return {s ? s->col : -1, s ? s->row : -1};
}

TEST(FieldBoardTest, AllDownFieldHasOneSequencePerColumnBottomFirst) {
    BoardWorld world;
    FieldBoard* field = world.Build("all_down_9x9.json");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->enterPoints, 9);
    EXPECT_EQ(field->fallGraph().sequences.size(), 9u);
    for (int col = 0; col < 9; ++col) {
        // Asked from the middle of the column, at row 4, and still expected to give the whole
        // column, not just the part below or above.
        auto seq = field->GetCurrentSequence(field->GetSquare(col, 4));
        ASSERT_EQ(seq.size(), 9u);
        EXPECT_EQ(CellOf(seq.front()), std::make_pair(col, 8));
        EXPECT_EQ(CellOf(seq.back()), std::make_pair(col, 0));
        for (int row = 0; row < 9; ++row) {
            Square* s = field->GetSquare(col, row);
            // The order counts up from the bottom and the list of squares before this one counts
            // down from the top. At row 2 the order is 8 - 2 = 6 and two squares, rows 0 and 1,
            // come before it.
            EXPECT_EQ(s->orderInSequence, 8 - row);
            EXPECT_EQ(s->sequenceBeforeThisSquare.size(), static_cast<std::size_t>(row));
            EXPECT_TRUE(s->linkedEnterSquare);
            EXPECT_EQ(s->enterSquare.Get(), field->GetSquare(col, 0));
            // At row 8 the lookup of row 9 falls outside the field and gives null, so the same
            // line also checks that the bottom square has no next one.
            EXPECT_EQ(s->nextSquare.Get(), field->GetSquare(col, row + 1));
            ASSERT_TRUE(s->Item());
        }
    }
    auto bottom = field->GetBottomRow();
    ASSERT_EQ(bottom.size(), 9u);
    for (Square* s : bottom)
        EXPECT_EQ(s->row, 8);
    // Every square got an item and none was left over.
    EXPECT_EQ(field->GetItems().size(), 81u);
    EXPECT_EQ(world.itemsMade, 81);
    EXPECT_FLOAT_EQ(field->GetPosition().y, 0.0f);  // the field is centred on its pivot
    auto rect = field->GetFieldRect();
    // Measured between the centres of the outer squares: nine columns have eight gaps of 1.2, not
    // nine.
    EXPECT_FLOAT_EQ(rect.width, 8 * 1.2f);
    EXPECT_FLOAT_EQ(rect.height, 8 * 1.2f);
}

TEST(FieldBoardTest, OppositeDirectionsSideBySideGetABorder) {
    BoardWorld world;
    FieldBoard* field = world.Build("borders.json");
    ASSERT_TRUE(field);
    Square* right = field->GetSquare(0, 0);  // falls right
    Square* left = field->GetSquare(1, 0);   // falls left
    // A border hides the neighbour from both sides. Passing false looks past the border and finds
    // the square that is really there.
    EXPECT_EQ(right->GetNeighborRight(), nullptr);
    EXPECT_EQ(left->GetNeighborLeft(), nullptr);
    EXPECT_EQ(right->GetNeighborRight(false), left);
    EXPECT_TRUE(right->IsDirectionRestricted({1, 0}));
    EXPECT_TRUE(left->IsDirectionRestricted({-1, 0}));
    EXPECT_EQ(right->nextSquare.Get(), nullptr);  // the border stops the fall
    // Down beside up in the lower row: a border too.
    EXPECT_EQ(field->GetSquare(0, 1)->GetNeighborRight(), nullptr);
    // A right-falling square above a down-falling one: no border.
    EXPECT_EQ(right->GetNeighborBottom(), field->GetSquare(0, 1));
    // In the top left corner there is nothing above or to the left, and the border takes away the
    // right side, so only the square below remains.
    EXPECT_EQ(right->GetAllNeghborsCross(), std::vector<Square*>{field->GetSquare(0, 1)});
}

TEST(FieldBoardTest, GetSquareSafeAndUnsafe) {
    BoardWorld world;
    FieldBoard* field = world.Build("all_down_9x9.json");
    ASSERT_TRUE(field);
    struct Case {
        int col, row;
        bool safe;
        std::pair<int, int> expected;  // (-1, -1) for none
    };
    // With `safe`, each coordinate is clamped to the field by itself: (12, -4) becomes (8, 0) and
    // (-1, 3) becomes (0, 3). Without it, a cell outside gives null.
    const Case cases[] = {
        {-1, 3, false, {-1, -1}}, {-1, 3, true, {0, 3}},  {9, 2, false, {-1, -1}},
        {4, 9, false, {-1, -1}},  {12, -4, true, {8, 0}}, {8, 8, false, {8, 8}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CellOf(field->GetSquare(c.col, c.row, c.safe)), c.expected)
            << c.col << "," << c.row << " safe " << c.safe;
    // The position is in cell units with y growing downward and is rounded to the nearest cell:
    // 2.4 gives column 2 and 3.6 gives row 4. -0.6 rounds to column -1, which is outside.
    EXPECT_EQ(CellOf(field->GetSquare(Platform::Vector2{2.4f, 3.6f})), std::make_pair(2, 4));
    EXPECT_EQ(field->GetSquare(Platform::Vector2{-0.6f, 0.0f}), nullptr);
}

TEST(FieldBoardTest, FieldSegmentIncludesBothEdges) {
    BoardWorld world;
    FieldBoard* field = world.Build("all_down_9x9.json");
    ASSERT_TRUE(field);
    // Width and height are added to the start and the end is included, so a size of 1 spans two
    // cells each way: columns 2 to 3 and rows 3 to 4, listed row by row.
    auto segment = field->GetFieldSeqment({2, 3, 1, 1});
    ASSERT_EQ(segment.size(), 4u);
    EXPECT_EQ(CellOf(segment[0]), std::make_pair(2, 3));
    EXPECT_EQ(CellOf(segment[1]), std::make_pair(3, 3));
    EXPECT_EQ(CellOf(segment[2]), std::make_pair(2, 4));
    EXPECT_EQ(CellOf(segment[3]), std::make_pair(3, 4));
    auto corner = field->GetFieldSeqment({8, 8, 1, 1});
    ASSERT_EQ(corner.size(), 4u);
    // Cells past the edge stay in the result as null instead of being dropped: from (8, 8) these
    // are (9, 8), (8, 9) and (9, 9). Callers have to expect null entries.
    EXPECT_EQ(std::count(corner.begin(), corner.end(), nullptr), 3);
}

TEST(FieldBoardTest, DestroyItemsAroundAnEdgeSquareClampsTheBlockHits) {
    BoardWorld world;
    FieldBoard* field = world.Build("all_down_9x9.json");
    ASSERT_TRUE(field);
    Square* edge = field->GetSquare(0, 4);
    // The block covers columns -1 to 1 and rows 3 to 5. Column -1 is clamped to 0, so the squares
    // of column 0 come twice and those of column 1 once: 3 * 2 + 3 = 9 hits.
    auto hits = field->GetBlockAround(edge, true);
    ASSERT_EQ(hits.size(), 9u);
    for (int row = 3; row <= 5; ++row)
        EXPECT_EQ(std::count(hits.begin(), hits.end(), field->GetSquare(0, row)), 2);
    world.regenLevel = true;  // keep the emptied enter squares empty to count
    field->DestroyItemsAround(edge, nullptr);
    // Destruction takes time, so the squares are looked at only after it has run out.
    world.FinishDestroying();
    for (int row = 3; row <= 5; ++row) {
        EXPECT_EQ(field->GetSquare(0, row)->Item(), nullptr);
        EXPECT_EQ(field->GetSquare(1, row)->Item(), nullptr);
        EXPECT_NE(field->GetSquare(2, row)->Item(), nullptr);
        EXPECT_NE(field->GetSquare(0, row)->destroyIteration, 0);
    }
    // Being hit twice takes an item away only once: six squares are emptied, and 81 - 6 leaves 75.
    EXPECT_EQ(field->GetItems().size(), 75u);
}

TEST(FieldBoardTest, TeleportChainContinuesAtTheDestination) {
    BoardWorld world;
    FieldBoard* field = world.Build("teleport_chain.json");
    ASSERT_TRUE(field);
    Square* origin = field->GetSquare(0, 1);
    Square* dest = field->GetSquare(1, 3);
    EXPECT_EQ(origin->teleportDestination.Get(), dest);
    // The teleport overrides the direction of fall: the next square is the destination, not (0, 2)
    // below.
    EXPECT_EQ(origin->nextSquare.Get(), dest);
    EXPECT_EQ(dest->teleportOrigin.Get(), origin);
    EXPECT_EQ(dest->GetPreviousSquare(), origin);
    EXPECT_EQ(field->GetSquare(0, 3)->GetPreviousSquare(), field->GetSquare(1, 1));  // crossed
    // With no end square given, the path runs on to the end of the fall. It leaves column 0 at row
    // 1 and goes on in column 1 at row 3.
    auto path = field->GetWaypoints(field->GetSquare(0, 0), nullptr);
    std::vector<std::pair<int, int>> cells;
    for (const auto& w : path)
        cells.push_back(CellOf(w.square.Get()));
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 3}, {1, 4}}));
    EXPECT_FLOAT_EQ(path[2].destPosition.x, dest->transform()->position().x);
    // The sequence crosses the jump as well, bottom first: (1, 4), (1, 3), (0, 1), (0, 0). That is
    // why index 3 is the top of the other column.
    auto seq = field->GetCurrentSequence(dest);
    ASSERT_GE(seq.size(), 4u);
    EXPECT_EQ(seq[0], field->GetSquare(1, 4));
    EXPECT_EQ(seq[3], field->GetSquare(0, 0));
    EXPECT_TRUE(dest->linkedEnterSquare);
    EXPECT_EQ(dest->enterSquare.Get(), field->GetSquare(0, 0));
    // An item above the jump that is two places further along stops before the teleport.
    world.regenLevel = true;
    world.Destroy(dest->Item());
    world.Destroy(field->GetSquare(1, 4)->Item());
    // The argument is the square the search starts from. From the origin itself it passes the jump
    // and both emptied squares to (1, 4). From (0, 0), one square higher, it ends at the origin.
    EXPECT_EQ(origin->GetNextSquareRecursively(origin), field->GetSquare(1, 4));
    EXPECT_EQ(origin->GetNextSquareRecursively(field->GetSquare(0, 0)), origin);
}

TEST(FieldBoardTest, SquareUnderASolidBlockIsBlockedFromAbove) {
    BoardWorld world;
    world.regenLevel = true;
    FieldBoard* field = world.Build("layers_3x3.json");
    ASSERT_TRUE(field);
    Square* solid = field->GetSquare(1, 1);
    Square* below = field->GetSquare(1, 2);
    EXPECT_TRUE(solid->IsObstacle());
    EXPECT_EQ(solid->Item(), nullptr);  // no item is made under a closed layer
    EXPECT_TRUE(below->IsHaveSolidAbove());
    world.Destroy(below->Item());
    auto empty = field->GetEmptySquares();
    // The square is empty, but nothing can fall into it past the solid block, so it is not listed
    // as one to fill.
    EXPECT_EQ(std::find(empty.begin(), empty.end(), below), empty.end());
    // An open column next to it is refillable once emptied.
    Square* open = field->GetSquare(0, 2);
    world.Destroy(open->Item());
    empty = field->GetEmptySquares();
    EXPECT_NE(std::find(empty.begin(), empty.end(), open), empty.end());
}

TEST(FieldBoardTest, QueriesOverItems) {
    BoardWorld world;
    FieldBoard* field = world.Build("small_2x2.json");
    ASSERT_TRUE(field);
    // A fixed seed makes the draw the same on each run.
    Platform::Random::InitState(7);
    auto all = field->GetItems();
    ASSERT_EQ(all.size(), 4u);
    // Asking for 10 out of 4 gives just the 4. Sorting both lists by pointer and comparing them
    // shows that no item was drawn twice or left out. Zero and negative counts give an empty list.
    auto drawn = field->GetRandomItems(10);
    EXPECT_EQ(drawn.size(), 4u);
    std::sort(drawn.begin(), drawn.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(drawn, all);
    EXPECT_TRUE(field->GetRandomItems(0).empty());
    EXPECT_TRUE(field->GetRandomItems(-3).empty());

    Item* bonus = field->GetSquare(1, 1)->Item();
    bonus->SetCurrentType(Scripts::Items::ItemsTypes::PACKAGE);
    // With true, the package item is left out. The except list below drops the same item by
    // pointer, whatever its type.
    EXPECT_EQ(field->GetItems(true).size(), 3u);
    EXPECT_EQ(field->GetAllExtaItems(), std::vector<Item*>{bonus});
    std::vector<Item*> except{bonus};
    EXPECT_EQ(field->GetItems(false, &except).size(), 3u);
    EXPECT_EQ(field->GetItemsByColor(bonus->color).size(), 1u);
    EXPECT_EQ(CellOf(field->GetTopSquareInCol(1)), std::make_pair(1, 0));
}

TEST(FieldBoardTest, AuthoredItemsArePlacedAndMarked) {
    BoardWorld world;
    FieldBoard* field = world.Build("two_fields.json");
    ASSERT_TRUE(field);
    Item* placed = field->GetSquare(1, 0)->Item();
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->currentType, Scripts::Items::ItemsTypes::PACKAGE);
    EXPECT_EQ(placed->color, 1);
    EXPECT_TRUE(placed->tutorialItem);
    ASSERT_TRUE(placed->itemForEditor);
    EXPECT_FALSE(field->GetSquare(0, 0)->Item()->tutorialItem);
}

TEST(FieldBoardTest, RestingItemFallsToTheFarthestFreeSquare) {
    BoardWorld world;
    world.regenLevel = true;
    FieldBoard* field = world.Build("all_down_9x9.json");
    ASSERT_TRUE(field);
    world.Destroy(field->GetSquare(4, 7)->Item());
    world.Destroy(field->GetSquare(4, 8)->Item());
    Square* above = field->GetSquare(4, 6);
    Item* item = above->Item();
    EXPECT_TRUE(field->GetSquare(4, 8)->IsItemAbove());
    EXPECT_EQ(field->GetSquare(4, 8)->GetItemAbove(), item);
    EXPECT_TRUE(field->GetSquare(4, 8)->IsHaveFallingItemsAbove());
    EXPECT_FALSE(field->GetSquare(4, 0)->IsHaveItemsAbove());  // an enter square
    bool stop = true;
    // The lambda holds `stop` by reference, so changing the variable later lets items fall without
    // setting the hook again.
    world.context->stopFall = [&] { return stop; };
    above->CheckFallOut();
    EXPECT_EQ(above->Item(), item);  // falling is held back
    stop = false;
    above->CheckFallOut();
    EXPECT_EQ(above->Item(), nullptr);
    // The item goes straight from row 6 to row 8 without being put on row 7. The squares change
    // hands at once, while the item itself is still on its way, hence `falling` below.
    EXPECT_EQ(field->GetSquare(4, 8)->Item(), item);
    EXPECT_TRUE(item->falling);  // its fall routine has begun
    EXPECT_EQ(item->previousSquare.Get(), above);
}

TEST(FieldBoardTest, AnItemShortOfItsSquareCentreDoesNotFallOutYet) {
    BoardWorld world;
    world.regenLevel = true;
    FieldBoard* field = world.Build("all_down_9x9.json");
    ASSERT_TRUE(field);
    world.Destroy(field->GetSquare(4, 7)->Item());
    Square* above = field->GetSquare(4, 6);
    Item* item = above->Item();
    const auto centre = above->transform()->position();
    // More than 0.3 from the centre: the item is still on its way in.
    item->transform()->SetPosition({centre.x, centre.y + 0.35f, centre.z});
    above->CheckFallOut();
    EXPECT_EQ(above->Item(), item);
    EXPECT_FALSE(item->falling);
    // At 0.25 the item is near enough to the centre and the same call lets it go. It lands on row
    // 7 because row 8 still has its item.
    item->transform()->SetPosition({centre.x, centre.y + 0.25f, centre.z});
    above->CheckFallOut();
    EXPECT_EQ(field->GetSquare(4, 7)->Item(), item);
}

TEST(FieldBoardTest, PlacedLayersAreCountedForTheTarget) {
    RecordingTarget::RegisterEverywhere();
    // The counter is static and shared by the tests in this program, so it has to start from zero
    // here.
    RecordingTarget::marked = 0;
    BoardWorld world;
    auto level = LoadFixtureLevel("layers_3x3.json");  // target SolidBlock, one sub-target
    ASSERT_TRUE(level);
    // The board counts into the level data held by the context, so the play copy must be in place
    // before Build.
    world.context->levelData = level->DeepCopyForPlay(1);
    ASSERT_TRUE(world.context->levelData);
    Platform::LogCapture log;
    world.Build(world.context->levelData->fields[0]);
    // Two solid layers were placed: each counts once and is marked; other kinds are not counted.
    EXPECT_EQ(world.context->levelData->subTargetsContainers[0]->count, 1 + 2);
    EXPECT_EQ(RecordingTarget::marked, 2);
    // Checked before the template is renamed below, since that build is meant to log an error into
    // the same capture.
    EXPECT_TRUE(log.entries().empty());
    // A kind the target counts but no sub-target names is reported.
    world.context->levelData->subTargetsContainers[0]->targetTemplate = "Blocks/Other";
    world.Build(world.context->levelData->fields[0]);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Check Target Editor for SolidBlock"));
}

TEST(FieldBoardTest, IngredientIsNamedWhileMoreAreNeededThanOnTheField) {
    RecordingTarget::RegisterEverywhere();
    BoardWorld world;
    auto level = std::make_shared<Scripts::Level::LevelData>(1);
    level->subTargetsContainers.push_back(
        std::make_shared<Scripts::Level::SubTargetContainer>("Ingredient_0", 2, "ingredient_0"));
    level->targetObject = std::make_shared<RecordingTarget>();
    level->targetObject->amount = 2;  // how many the target still needs
    world.context->levelData = level;
    FieldBoard* field = world.Build("small_2x2.json");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetIngredientName(), "Ingredient_0");
    for (int col = 0; col < 2; ++col) {
        Item* it = field->GetSquare(col, 1)->Item();
        it->SetCurrentType(Scripts::Items::ItemsTypes::INGREDIENT);
        it->gameObject()->templateName = "Items/Ingredient_0";
        // Two are needed. After the first column one ingredient is on the field, 1 < 2, so the
        // name is still given. After the second there are 2 and the name is empty.
        EXPECT_EQ(field->GetIngredientName(), col == 0 ? "Ingredient_0" : "");
    }
    level->targetObject->amount = 0;
    EXPECT_EQ(field->GetIngredientName(), "");
}

// The per-field cell array the board queries read: each cell names its square's item and holds
// that item's colour, kind and state, through every way they change.
TEST(FieldBoardTest, CellsFollowTheItemsSettersMovesAndDeletion) {
    using Scripts::Items::ItemsTypes;
    using Scripts::Level::BoardCell;
    BoardWorld world;
    FieldBoard* field = world.Build("small_2x2.json");
    ASSERT_TRUE(field);
    // Taken by reference: the checks below read the live cells after each change, not a copy made
    // now.
    const auto& cells = field->Cells();
    ASSERT_EQ(cells.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(cells[i].item, field->squaresArray[i]->Item());
    EXPECT_TRUE(field->CellsMatchItems());

    Square* first = field->GetSquare(0, 0);
    Square* second = field->GetSquare(1, 0);
    Item* moved = first->Item();
    moved->AssignColor(5);
    moved->SetCurrentType(ItemsTypes::PACKAGE);
    moved->SetCombinable(false);
    moved->SetFalling(true);
    moved->SetDestroying(true);
    EXPECT_EQ(cells[0].color, 5);
    EXPECT_EQ(cells[0].kind, ItemsTypes::PACKAGE);
    // The state is a set of bits. Combinable was switched off above, so its bit must be missing,
    // and kOnItsSquare stays because the item has not moved.
    EXPECT_EQ(cells[0].state,
              BoardCell::kFalling | BoardCell::kDestroying | BoardCell::kOnItsSquare);
    moved->SetCombinable(true);
    moved->SetFalling(false);
    moved->SetDestroying(false);
    EXPECT_EQ(cells[0].state, BoardCell::kCombinable | BoardCell::kOnItsSquare);

    // Moved to the next square as a fall does: both cells follow, and the item pushed off
    // that square is in no cell any more.
    Item* pushedOff = second->Item();
    // SetItem changes only the square's side of the link and the item still points to its old
    // square. Until SetSquare is called, cell 1 names the item but is not marked as being on its
    // square.
    second->SetItem(moved);
    EXPECT_EQ(cells[1].item, moved);
    EXPECT_EQ(cells[0].item, moved);  // still named by its first square too
    EXPECT_FALSE(cells[1].OnItsSquare());
    moved->SetSquare(second);
    EXPECT_TRUE(cells[1].OnItsSquare());
    EXPECT_FALSE(cells[0].OnItsSquare());
    first->SetItem(nullptr);  // an enter square: it may refill at once
    // Compared with the moved item instead of null, because the emptied enter square may already
    // hold a new one.
    EXPECT_NE(cells[0].item, moved);
    EXPECT_EQ(cells[0].item, first->Item());
    moved->AssignColor(3);
    // The item pushed off no longer has a cell, so its new colour must not reach cell 1, which
    // keeps the 3 of the item now there.
    pushedOff->AssignColor(2);
    EXPECT_EQ(cells[1].color, 3);
    EXPECT_TRUE(field->CellsMatchItems());

    // Deleted while its square names it: the cell reads empty as the square does.
    Platform::Object::DestroyImmediate(moved->gameObject());
    EXPECT_EQ(second->Item(), nullptr);
    EXPECT_EQ(cells[1].item, nullptr);
    EXPECT_TRUE(field->CellsMatchItems());
}

// The items outlive their field (they go back to the pool): a field deleted first leaves them
// no pointer into its cells (the sanitizer build would see the write).
TEST(FieldBoardTest, ItemsOutlivingTheirFieldKeepNoHoldOnItsCells) {
    BoardWorld world;
    FieldBoard* field = world.Build("small_2x2.json");
    ASSERT_TRUE(field);
    // The Ref lets the test ask, after the field is deleted, whether the item still exists before
    // using it.
    Platform::Ref<Item> survivor = field->GetSquare(0, 0)->Item();
    Platform::Object::DestroyImmediate(field->gameObject());
    ASSERT_TRUE(survivor);
    // These setters write through to the item's cell while it has one. With the cells gone they
    // may change only the item.
    survivor->AssignColor(1);
    survivor->SetFalling(true);
    EXPECT_EQ(survivor->color, 1);
}

TEST(FieldBoardTest, BrokenFieldIsRefusedWithoutSquares) {
    BoardWorld world;
    Scripts::Level::FieldData data;
    data.maxRows = 2;
    data.maxCols = 2;
    data.levelSquares.assign(4, {});
    for (auto& c : data.levelSquares)
        c.block = SquareTypes::EmptySquare;
    // Directions have y pointing up, so {0, -1} is down. Cells 0, 1, 3 and 2 point right, down,
    // left and up and lead back to cell 0, a ring with no way out.
    data.levelSquares[0].direction = {1, 0};
    data.levelSquares[1].direction = {0, -1};
    data.levelSquares[3].direction = {-1, 0};
    data.levelSquares[2].direction = {0, 1};
    Platform::LogCapture log;
    FieldBoard* field = world.Build(data);
    EXPECT_TRUE(field->refused());
    EXPECT_TRUE(field->squaresArray.empty());
    // A refused field has no squares, so even a cell within its size gives null.
    EXPECT_EQ(field->GetSquare(0, 0), nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "cell (0, 0): circular fall graph"));
}

}  // namespace
}  // namespace Toffola::Tests

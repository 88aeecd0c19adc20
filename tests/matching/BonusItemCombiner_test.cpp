/*
 * Checks how drawn bonus patterns are cropped, turned, ordered and matched against a shape, and
 * how pattern records are read from JSON. Grid turns text rows into a template, SimplifyArray
 * crops it to a Matrix, and Picture draws that matrix back as text, so expectations can be
 * compared as drawings. Behaviour bundles such grids with a kind and a priority for the combiner's
 * constructor. Positions are written column first, then row, counted from the top left.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "matching/BonusItemCombiner.h"
#include "matching/ItemCombineBehaviour.h"
#include "platform/core/LogCapture.h"
#include "platform/storage/Resources.h"

namespace Toffola::Tests {
namespace {

using Scripts::Items::ItemsTypes;
using Scripts::Level::IntVector2;
using Scripts::System::Combiner::BonusItemCombiner;
using Scripts::System::Combiner::ItemCombineBehaviour;
using Scripts::System::Combiner::ItemTemplate;
using Scripts::System::Combiner::ItemTemplates;
using Scripts::System::Combiner::Matrix;

// A 5 x 5 grid drawn as rows of 'X' and '.'.
ItemTemplates Grid(const std::vector<std::string>& rows) {
    // Cells are stored row by row with a stride of kSize, whatever the length of the drawn row:
    // the second cell of the second row lands at 1 * 5 + 1 = 6. Short or missing rows leave their
    // cells at the default, while a row longer than kSize would spill into the next one.
    ItemTemplates grid;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            grid.items[r * ItemTemplates::kSize + c].item = rows[r][c] == 'X';
    return grid;
}

// Draws exactly width by height cells, so comparing pictures also checks the size of the crop:
// "X." and "X" are different results.
std::vector<std::string> Picture(const Matrix& m) {
    std::vector<std::string> rows;
    for (int r = 0; r < m.height; ++r) {
        std::string row;
        for (int c = 0; c < m.width; ++c)
            row += m.At(c, r).item ? 'X' : '.';
        rows.push_back(row);
    }
    return rows;
}

ItemCombineBehaviour Behaviour(ItemsTypes type, int priority,
                               std::vector<std::vector<std::string>> patterns) {
    ItemCombineBehaviour b;
    b.itemType = type;
    b.priority = priority;
    for (const auto& p : patterns)
        b.matrix.push_back(Grid(p));
    return b;
}

// The node is given in cropped coordinates. For the L, column 0 and row 2 cross at (0, 2). A row,
// a column or a full square has no single crossing that stands out, and the expected node is its
// first cell, (0, 0).
TEST(BonusItemCombinerTest, BaseNodeIsWhereTheLinesMeet) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        IntVector2 node;
    };
    const Case cases[] = {
        {"L", {"X..", "X..", "XXX"}, {0, 2}},     {"MirroredL", {"XXX", "..X", "..X"}, {2, 0}},
        {"T", {"XXX", ".X.", ".X."}, {1, 0}},     {"UpsideDownT", {".X.", ".X.", "XXX"}, {1, 2}},
        {"Cross", {".X.", "XXX", ".X."}, {1, 1}}, {"Row", {"XXXX"}, {0, 0}},
        {"Column", {"X", "X", "X"}, {0, 0}},      {"Square", {"XX", "XX"}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix m = BonusItemCombiner::SimplifyArray(Grid(c.rows));
        EXPECT_EQ(Picture(m), c.rows);
        EXPECT_EQ(m.nodeItem, c.node);
    }
}

TEST(BonusItemCombinerTest, SimplifyCropsToTheFilledBox) {
    // The filled cells span columns 2 to 3 and rows 1 to 2, so a 2 x 2 matrix remains. Positions
    // are renumbered from the crop's corner: the cell drawn at (3, 2) becomes (1, 1).
    Matrix m = BonusItemCombiner::SimplifyArray(Grid({".....", "..X..", "..XX.", "....."}));
    EXPECT_EQ(Picture(m), (std::vector<std::string>{"X.", "XX"}));
    EXPECT_EQ(m.At(1, 1).position, (IntVector2{1, 1}));
}

TEST(BonusItemCombinerTest, RotationsTurnAboutTheCentre) {
    // The turn acts on the whole 5 x 5 grid, clockwise, taking (c, r) to (4 - r, c). The L's
    // corner (0, 2) therefore goes to (2, 0), and cropping afterwards removes the shift. Four
    // turns must give the starting picture again.
    const auto l = Grid({"X....", "X....", "XXX.."});
    EXPECT_EQ(Picture(BonusItemCombiner::SimplifyArray(BonusItemCombiner::Rotate(l, 1))),
              (std::vector<std::string>{"XXX", "X..", "X.."}));
    EXPECT_EQ(Picture(BonusItemCombiner::SimplifyArray(BonusItemCombiner::Rotate(l, 2))),
              (std::vector<std::string>{"XXX", "..X", "..X"}));
    EXPECT_EQ(Picture(BonusItemCombiner::SimplifyArray(BonusItemCombiner::Rotate(l, 4))),
              (std::vector<std::string>{"X..", "X..", "XXX"}));
}

TEST(BonusItemCombinerTest, StoreOrderIsPriorityThenPatternThenRotation) {
    // The behaviours are passed out of priority order on purpose, so the expected list can only
    // come from sorting, with lower numbers first.
    BonusItemCombiner combiner({
        Behaviour(ItemsTypes::MARMALADE, 5, {{"XX", "XX"}}),
        Behaviour(ItemsTypes::PACKAGE, 2, {{"X..", "X..", "XXX"}, {".X.", "XXX", ".X."}}),
        Behaviour(ItemsTypes::VERTICAL_STRIPED, 3, {{"X", "X", "X", "X"}}),
        // The same priority and kind again: only the first behaviour of the pair is used.
        Behaviour(ItemsTypes::PACKAGE, 2, {{"XXX", ".X.", ".X."}}),
        // A behaviour with an empty pattern is not used at all.
        Behaviour(ItemsTypes::MULTICOLOR, 0, {{"XXXXX"}, {}}),
    });
    // Each entry stands for one pattern, paired with its number of rotations. The cross and the 2
    // x 2 square still count four, so rotations that look alike are not merged.
    std::vector<std::pair<ItemsTypes, std::size_t>> order;
    for (const auto& entry : combiner.bonusCombinesPatterns)
        order.emplace_back(entry.itemType, entry.matrices.size());
    EXPECT_EQ(order,
              (std::vector<std::pair<ItemsTypes, std::size_t>>{{ItemsTypes::PACKAGE, 4},
                                                               {ItemsTypes::PACKAGE, 4},
                                                               {ItemsTypes::VERTICAL_STRIPED, 2},
                                                               {ItemsTypes::MARMALADE, 4}}));
    EXPECT_EQ(combiner.bonusCombineListCount, 4);
    // The L comes first and its rotations follow in quarter turns.
    EXPECT_EQ(Picture(combiner.bonusCombinesPatterns[0].matrices[1]),
              (std::vector<std::string>{"XXX", "X..", "X.."}));
    // Striped patterns are turned by half a turn only: they keep their orientation.
    for (const auto& m : combiner.bonusCombinesPatterns[2].matrices)
        EXPECT_EQ(Picture(m), (std::vector<std::string>{"X", "X", "X", "X"}));

    // A kind without a behaviour in use gets 100. MULTICOLOR was given priority 0, but its
    // behaviour was dropped for the empty pattern, so it answers like HORIZONTAL_STRIPED, which
    // was never supplied.
    EXPECT_EQ(combiner.PriorityOf(ItemsTypes::PACKAGE), 2);
    EXPECT_EQ(combiner.PriorityOf(ItemsTypes::MULTICOLOR), 100);
    EXPECT_EQ(combiner.PriorityOf(ItemsTypes::HORIZONTAL_STRIPED), 100);
}

TEST(BonusItemCombinerTest, ShippedPatternsTryTheLargerShapeFirst) {
    // The root has to be set before the combiner is built, because this one receives no behaviours
    // and relies on the shipped ones.
    Platform::Resources::SetRoot(TOFFOLA_SOURCE_DIR "/Resources");
    BonusItemCombiner combiner;
    std::vector<ItemsTypes> kinds;
    for (const auto& entry : combiner.bonusCombinesPatterns)
        kinds.push_back(entry.itemType);
    // The order matters as well as the content: a kind listed earlier is tried earlier, so moving
    // MARMALADE ahead of PACKAGE, for example, would fail here.
    EXPECT_EQ(kinds, (std::vector<ItemsTypes>{
                         ItemsTypes::MULTICOLOR, ItemsTypes::PACKAGE, ItemsTypes::PACKAGE,
                         ItemsTypes::PACKAGE, ItemsTypes::VERTICAL_STRIPED,
                         ItemsTypes::HORIZONTAL_STRIPED, ItemsTypes::MARMALADE}));
}

TEST(BonusItemCombinerTest, CompareMatrixTriesEveryPlacementOfATwoDimensionalPattern) {
    // At (2, 1) the 2 x 2 pattern covers (2, 1), which is filled, but also (3, 1), which is empty,
    // so that alignment fails. At (0, 0) all four cells are filled.
    const Matrix shape = BonusItemCombiner::SimplifyArray(Grid({"XXXX", "XXX.", "X..."}));
    const Matrix square = BonusItemCombiner::SimplifyArray(Grid({"XX", "XX"}));
    std::vector<ItemTemplate> found;
    // Aligned at (2, 1) it misses; the first placement that fits is at (0, 0).
    ASSERT_TRUE(BonusItemCombiner::CompareMatrix(shape, square, {2, 1}, found));
    std::vector<IntVector2> cells;
    for (const auto& cell : found)
        cells.push_back(cell.position);
    // The matched cells carry positions in the shape and are listed row by row.
    EXPECT_EQ(cells, (std::vector<IntVector2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    // Moved up out of every row but the first, the pattern counts as straight and cannot match.
    EXPECT_FALSE(BonusItemCombiner::CompareMatrix(shape, square, {0, -1}, found));
}

TEST(BonusItemCombinerTest, StraightPatternTakesTheLongestRunOfTheShape) {
    // The longest run in row 0 is two cells because of the gap, while row 1 has four in a row. The
    // match returns the whole run, so a pattern of three yields four cells.
    const Matrix shape = BonusItemCombiner::SimplifyArray(Grid({"XX.XX", "XXXX.", "X...."}));
    const Matrix three = BonusItemCombiner::SimplifyArray(Grid({"XXX"}));
    std::vector<ItemTemplate> found;
    ASSERT_TRUE(BonusItemCombiner::CompareMatrix(shape, three, {0, 0}, found));
    ASSERT_EQ(found.size(), 4u);  // row 1, longer than the pattern; row 0 has a gap
    for (const auto& cell : found)
        EXPECT_EQ(cell.position.y, 1);
    // Column 0 is filled in all three rows, one short of the four this pattern needs. The
    // horizontal run of four does not help, so orientation counts.
    const Matrix column = BonusItemCombiner::SimplifyArray(Grid({"X", "X", "X", "X"}));
    EXPECT_FALSE(BonusItemCombiner::CompareMatrix(shape, column, {0, 0}, found));
}

TEST(BonusItemCombinerTest, MalformedPatternRecordsAreRefused) {
    struct Case {
        const char* name;
        const char* json;
    };
    // Each text is valid JSON, so parsing succeeds and the refusal has to come from FromJson. The
    // size cases use six cells or six rows, one more than the grid holds.
    const Case cases[] = {
        {"NoObject", R"({"other": 1})"},
        {"UnknownKind", R"({"ItemCombineBehaviour": {"itemType": "BOMB", "matrix": []}})"},
        {"KindOutOfRange", R"({"ItemCombineBehaviour": {"itemType": 42, "matrix": []}})"},
        {"PriorityNotNumber",
         R"({"ItemCombineBehaviour": {"itemType": "PACKAGE", "priority": "1", "matrix": []}})"},
        {"NoMatrix", R"({"ItemCombineBehaviour": {"itemType": "PACKAGE"}})"},
        {"RowTooLong",
         R"({"ItemCombineBehaviour": {"itemType": "PACKAGE", "matrix": [["XXXXXX"]]}})"},
        {"TooManyRows",
         R"({"ItemCombineBehaviour": {"itemType": "PACKAGE",
             "matrix": [["X", "X", "X", "X", "X", "X"]]}})"},
        {"BadCell", R"({"ItemCombineBehaviour": {"itemType": "PACKAGE", "matrix": [["X?X"]]}})"},
        {"RowNotText", R"({"ItemCombineBehaviour": {"itemType": "PACKAGE", "matrix": [[1]]}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that a message left by one case cannot satisfy the check of
        // the next.
        std::string error;
        EXPECT_FALSE(ItemCombineBehaviour::FromJson(nlohmann::json::parse(c.json), error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // The kind may be given as a number as well as a name: 3 is read as PACKAGE, whereas 42 above
    // is out of range.
    auto ok = ItemCombineBehaviour::FromJson(
        nlohmann::json::parse(
            R"({"ItemCombineBehaviour": {"itemType": 3, "priority": 7, "matrix": [["X.", ".X"]]}})"),
        error);
    // Asserted rather than expected, since the lines below dereference the result.
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->itemType, ItemsTypes::PACKAGE);
    EXPECT_EQ(ok->priority, 7);
    ASSERT_EQ(ok->matrix.size(), 1u);
    // With a stride of five, the drawn diagonal fills index 0 and index 6, and index 1 is the '.'
    // of the first row.
    EXPECT_TRUE(ok->matrix[0].items[0].item);
    EXPECT_FALSE(ok->matrix[0].items[1].item);
    EXPECT_TRUE(ok->matrix[0].items[6].item);
}

}  // namespace
}  // namespace Toffola::Tests

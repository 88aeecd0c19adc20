/*
 * Turns small boards written as strings into match groups and compares the bonus kind and member
 * cells with hand-written lists. The whole-field scan finds horizontal and vertical lines and
 * merges those that cross, while the search around one item grows a region of touching items of
 * its colour and then matches or trims it. Describe reduces the manager's groups to plain values,
 * and Row, Col and Join build the expected ones in the same sorted form. Further tests cover raw
 * lines, reuse of one manager, field regions and the choice of the member that turns into the
 * bonus.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "board/Item.h"
#include "matching/CombineManager.h"
#include "matching/ItemCombineBehaviour.h"
#include "matching/MatchRegions.h"
#include "platform/storage/Resources.h"
#include "tests/matching/support/MatchBoard.h"

namespace Toffola::Tests {
namespace {

using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;
using Scripts::System::Combiner::Combine;
using Scripts::System::Combiner::CombineManager;
using Scripts::System::Combiner::ItemCombineBehaviour;
using Cells = std::vector<std::pair<int, int>>;

// The resource root has to be set before LoadAll reads the patterns, so the tests match against
// the project's own pattern data and change their outcome when that data changes.
std::vector<ItemCombineBehaviour> ShippedPatterns() {
    Platform::Resources::SetRoot(TOFFOLA_SOURCE_DIR "/Resources");
    return ItemCombineBehaviour::LoadAll();
}

// A group as the tests state it: its bonus and its members' cells, sorted (a shared item of
// two crossing lines is listed twice).
struct Group {
    ItemsTypes type;
    Cells cells;
    // Memberwise equality compares the cells as an ordered list, so both sides must be sorted and
    // must repeat shared cells equally often.
    friend bool operator==(const Group&, const Group&) = default;
};

// GoogleTest finds this operator through the type's namespace and uses it to print groups in
// failure messages; without it a mismatch would show up as raw bytes.
std::ostream& operator<<(std::ostream& os, const Group& g) {
    os << Scripts::Items::ItemsTypesNames.Name(g.type) << " {";
    for (auto [c, r] : g.cells)
        os << " (" << c << "," << r << ")";
    return os << " }";
}

// Only the cells inside a group are sorted. The groups keep the order in which the manager
// returned them, so comparing the result also checks the scan order.
std::vector<Group> Describe(const std::vector<Combine>& groups) {
    std::vector<Group> out;
    for (const auto& g : groups) {
        Cells cells = MatchBoard::Cells(g.items);
        // Pairs sort by column first, then row: the L with its corner at (0,2) becomes (0,0) (0,1)
        // (0,2) (0,2) (1,2) (2,2).
        std::sort(cells.begin(), cells.end());
        out.push_back({g.nextType, cells});
    }
    return out;
}

// Both ends are inclusive, so Row(0, 0, 3) is the four cells (0,0) to (3,0). The cells come out
// already sorted, which lets a single line be compared without Join.
Cells Row(int row, int from, int to) {
    Cells cells;
    for (int c = from; c <= to; ++c)
        cells.emplace_back(c, row);
    return cells;
}

// The column comes first and then the inclusive row range, the reverse of the argument meaning in
// Row: Col(0, 0, 2) is (0,0), (0,1), (0,2).
Cells Col(int col, int from, int to) {
    Cells cells;
    for (int r = from; r <= to; ++r)
        cells.emplace_back(col, r);
    return cells;
}

// Duplicates are kept on purpose, since a merged group lists a crossing item once for each line.
// Join(Row(0, 0, 2), Col(1, 0, 2)) has six entries with (1,0) twice. Sorting brings them into the
// order Describe produces.
Cells Join(Cells a, const Cells& b) {
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    return a;
}

struct ScanCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Group> groups;  // in the order the scan returns them
    // One string for each board row and one character for each square, needed only by the cases
    // about borders.
    std::vector<std::string> directions = {};
};

class WholeFieldScan : public testing::TestWithParam<ScanCase> {};

TEST_P(WholeFieldScan, FindsTheGroupsAndTheirBonus) {
    const ScanCase& c = GetParam();
    MatchBoard board(c.rows, c.directions);
    CombineManager manager(ShippedPatterns());
    // The whole list is compared, so an extra group fails the case just as a missing one does, and
    // an empty expectation means that the scan returns no group at all.
    EXPECT_EQ(Describe(manager.GetCombines(*board.field, ItemsTypes::NONE)), c.groups);
}

// The first string is row 0, and the filler digits are chosen so that they form no line of their
// own. In BorderCutsColumn the opposing directions meet between rows 0 and 1 only, which leaves a
// run of two, too short to count. TwoSeparateLines expects the row before the column because the
// horizontal pass runs first.
INSTANTIATE_TEST_SUITE_P(
    Boards, WholeFieldScan,
    testing::Values(
        ScanCase{"LineOfThree", {"0001", "1232", "2313"}, {{ItemsTypes::NONE, Row(0, 0, 2)}}},
        ScanCase{"VerticalLineOfThree", {"01", "02", "03"}, {{ItemsTypes::NONE, Col(0, 0, 2)}}},
        // Crossing lines merge into one group holding both lines, the shared item twice.
        ScanCase{"L",
                 {"0123", "0231", "0004"},
                 {{ItemsTypes::PACKAGE, Join(Col(0, 0, 2), Row(2, 0, 2))}}},
        ScanCase{
            "T", {"000", "102", "203"}, {{ItemsTypes::PACKAGE, Join(Row(0, 0, 2), Col(1, 0, 2))}}},
        ScanCase{"Cross",
                 {"102", "000", "304"},
                 {{ItemsTypes::PACKAGE, Join(Row(1, 0, 2), Col(1, 0, 2))}}},
        ScanCase{"LOfFourAndThree",
                 {"0123", "0231", "0000"},
                 {{ItemsTypes::PACKAGE, Join(Row(2, 0, 3), Col(0, 0, 2))}}},
        // A five-line wins over the L it is part of.
        ScanCase{"LOfFiveAndThree",
                 {"01234", "02341", "00000"},
                 {{ItemsTypes::MULTICOLOR, Join(Row(2, 0, 4), Col(0, 0, 2))}}},
        // Lines of one colour that do not touch stay apart.
        ScanCase{"TwoSeparateLines",
                 {"01000", "02314", "03142"},
                 {{ItemsTypes::NONE, Row(0, 2, 4)}, {ItemsTypes::NONE, Col(0, 0, 2)}}},
        ScanCase{"FourInARow", {"0000", "1231"}, {{ItemsTypes::HORIZONTAL_STRIPED, Row(0, 0, 3)}}},
        ScanCase{"FourInAColumn",
                 {"01", "02", "03", "04"},
                 {{ItemsTypes::VERTICAL_STRIPED, Col(0, 0, 3)}}},
        ScanCase{"FiveInARow", {"00000", "12312"}, {{ItemsTypes::MULTICOLOR, Row(0, 0, 4)}}},
        // The shape window is five wide: the sixth item stays on the board.
        ScanCase{"SixInARow", {"000000", "123123"}, {{ItemsTypes::MULTICOLOR, Row(0, 0, 4)}}},
        // Ingredients, multicolours, non-combinable, falling and dying items break lines.
        ScanCase{"IngredientBreaksLine", {"0I00", "1231"}, {}},
        ScanCase{"MulticolourBreaksLine", {"0M00", "1231"}, {}},
        ScanCase{"NonCombinableBreaksLine", {"0x00", "1231"}, {}},
        ScanCase{"FallingItemBreaksLine", {"00f00", "12312"}, {}},
        ScanCase{"DyingItemBreaksLine", {"00d00", "12312"}, {}},
        ScanCase{"EmptySquareBreaksLine", {"00.00", "12312"}, {}},
        ScanCase{"HoleBreaksColumn", {"01", "02", "#3", "04", "05"}, {}},
        // A border (falling down beside falling up) cuts a line.
        ScanCase{"BorderCutsRow", {"000", "123"}, {}, {"v^v", "v^v"}},
        ScanCase{"BorderCutsColumn", {"01", "02", "03"}, {}, {">>", "<<", "<<"}},
        ScanCase{"LineBesideNoBorder",
                 {"000", "123"},
                 {{ItemsTypes::NONE, Row(0, 0, 2)}},
                 {"vvv", "^^^"}},
        ScanCase{"Quiet", {"0123", "2301", "0123"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CombineManagerTest, RawLinesKeepTheirCountsBeforeMerging) {
    MatchBoard board({"0123", "0231", "0004"});
    CombineManager manager(ShippedPatterns());
    std::vector<Combine> lines;
    auto groups = manager.GetCombines(*board.field, lines);
    ASSERT_EQ(groups.size(), 1u);
    // Three items from each line, with the corner (0,2) counted in both.
    EXPECT_EQ(groups[0].items.size(), 6u);
    // The horizontal pass finds the row first, the vertical pass the column.
    ASSERT_EQ(lines.size(), 2u);
    // The raw lines must still hold three items each after the merge; joining them into the group
    // may not write back into this list.
    EXPECT_EQ(MatchBoard::Cells(lines[0].items), Row(2, 0, 2));
    EXPECT_EQ(lines[0].hCount, 3);
    // A straight line counts 1 along the axis it does not run on.
    EXPECT_EQ(lines[0].vCount, 1);
    EXPECT_EQ(MatchBoard::Cells(lines[1].items), Col(0, 0, 2));
    EXPECT_EQ(lines[1].hCount, 1);
    EXPECT_EQ(lines[1].vCount, 3);
    EXPECT_EQ(groups[0].color, 0);
}

TEST(CombineManagerTest, ThreeCrossingLinesFormOneGroup) {
    // A row with a column hanging from each end: both columns join the row's group once.
    MatchBoard board({"00000", "01230", "02310"});
    CombineManager manager(ShippedPatterns());
    auto groups = Describe(manager.GetCombines(*board.field, ItemsTypes::NONE));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].type, ItemsTypes::MULTICOLOR);
    // Five cells of the row and three of each column make eleven entries, with (0,0) and (4,0)
    // listed twice. A column joined a second time would add three more and fail the comparison.
    EXPECT_EQ(groups[0].cells, Join(Join(Row(0, 0, 4), Col(0, 0, 2)), Col(4, 0, 2)));
}

TEST(CombineManagerTest, CrossingWithoutPatternFormsAnEmptyGroup) {
    // Only a straight pattern is known: an L of two lines matches nothing and is dropped whole.
    ItemCombineBehaviour line{ItemsTypes::HORIZONTAL_STRIPED, 1, {}};
    // The pattern starts with no matrix, so one has to be added before its cells can be marked.
    // Cells 0 to 3 then describe a straight run of four.
    line.matrix.emplace_back();
    for (int c = 0; c < 4; ++c)
        line.matrix[0].items[static_cast<std::size_t>(c)].item = true;
    MatchBoard board({"0123", "0231", "0004"});
    CombineManager manager({line});
    auto groups = manager.GetCombines(*board.field, ItemsTypes::NONE);
    // The dropped group keeps its place in the result as an entry without items, so code that
    // walks the groups must cope with an empty one.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(groups[0].items.empty());
    EXPECT_EQ(groups[0].nextType, ItemsTypes::NONE);
}

TEST(CombineManagerTest, StraightPatternTakesTheWholeRun) {
    ItemCombineBehaviour four{ItemsTypes::HORIZONTAL_STRIPED, 1, {}};
    four.matrix.emplace_back();
    for (int c = 0; c < 4; ++c)
        four.matrix[0].items[static_cast<std::size_t>(c)].item = true;
    MatchBoard board({"00000", "12312"});
    CombineManager manager({four});
    // The only pattern is four long but the run has five items. All five end up in the group, so
    // (4,0) is not left behind.
    EXPECT_EQ(Describe(manager.GetCombines(*board.field, ItemsTypes::NONE)),
              (std::vector<Group>{{ItemsTypes::HORIZONTAL_STRIPED, Row(0, 0, 4)}}));
}

TEST(CombineManagerTest, ScansAgainWithFreshState) {
    MatchBoard board({"0001", "1232", "2313"});
    CombineManager manager(ShippedPatterns());
    ASSERT_EQ(manager.GetCombines(*board.field, ItemsTypes::NONE).size(), 1u);
    // Colour 5 occurs nowhere else on the board, so the row reads 0 5 0 1 and has no line. A group
    // left over from the first scan would show up here.
    board.At(1, 0)->AssignColor(5);
    EXPECT_TRUE(manager.GetCombines(*board.field, ItemsTypes::NONE).empty());
    board.At(1, 0)->AssignColor(0);
    // With the colour restored the line must be found again, which fails if the earlier scans left
    // their squares marked as visited.
    EXPECT_EQ(manager.GetCombines(*board.field, ItemsTypes::NONE).size(), 1u);
}

// --- The group around one item -------------------------------------------------------------

struct AroundCase {
    const char* name;
    std::vector<std::string> rows;
    // Column and row of the item the search begins from. It may be any member of the group, not
    // just its first: LineOfThree starts at the right end.
    std::pair<int, int> start;
    bool onlyFalling;
    std::vector<Group> groups;
};

class GroupAroundItem : public testing::TestWithParam<AroundCase> {};

TEST_P(GroupAroundItem, FindsTheRegionsGroup) {
    const AroundCase& c = GetParam();
    MatchBoard board(c.rows);
    CombineManager manager(ShippedPatterns());
    // The hook is read during the search, so it has to be installed before GetCombinesAround is
    // called.
    manager.hooks.onlyFalling = [&] { return c.onlyFalling; };
    Item* item = board.At(c.start.first, c.start.second);
    ASSERT_TRUE(item);
    EXPECT_EQ(Describe(manager.GetCombinesAround(*item)), c.groups);
}

// A region visits each item once, so here the L lists its corner (0,2) a single time and has five
// cells, where the whole-field scan would give six. In LineWithBump the region is the row of four
// plus (1,1), and trimming drops the bump. OnlyFallingStopsAtResting reaches just the two entering
// items, too few for a group, while the same board without the restriction gives all four.
INSTANTIATE_TEST_SUITE_P(
    Regions, GroupAroundItem,
    testing::Values(
        AroundCase{
            "LineOfThree", {"0001", "1232"}, {2, 0}, false, {{ItemsTypes::NONE, Row(0, 0, 2)}}},
        // Two in a row and one below the end: counts of 2 and 2, no pattern: nothing.
        AroundCase{"LOfThreeFormsNothing", {"001", "201"}, {0, 0}, false, {}},
        AroundCase{"Square",
                   {"001", "002", "123"},
                   {1, 1},
                   false,
                   {{ItemsTypes::MARMALADE, Join(Row(0, 0, 1), Row(1, 0, 1))}}},
        AroundCase{"L",
                   {"012", "023", "000"},
                   {0, 0},
                   false,
                   {{ItemsTypes::PACKAGE, Join(Col(0, 0, 1), Row(2, 0, 2))}}},
        // A line with a bump: no pattern, trimmed to its longest line.
        AroundCase{"LineWithBump",
                   {"0000", "1022", "2311"},
                   {3, 0},
                   false,
                   {{ItemsTypes::HORIZONTAL_STRIPED, Row(0, 0, 3)}}},
        AroundCase{"LineWithBumpOfThree",
                   {"000", "102", "213"},
                   {0, 0},
                   false,
                   {{ItemsTypes::NONE, Row(0, 0, 2)}}},
        AroundCase{"IngredientStopsRegion", {"00I0", "1231"}, {0, 0}, false, {}},
        AroundCase{"FallingItemNotJoining", {"00f", "123"}, {0, 0}, false, {}},
        AroundCase{"StartItemFalling", {"f00", "123"}, {0, 0}, false, {}},
        // While reshuffling with falling only, a region grows through entering items alone.
        AroundCase{"OnlyFallingEnteringItems",
                   {"jjj0", "1231"},
                   {0, 0},
                   true,
                   {{ItemsTypes::NONE, Row(0, 0, 2)}}},
        AroundCase{"OnlyFallingStopsAtResting", {"jj00", "1231"}, {0, 0}, true, {}},
        AroundCase{"WithoutOnlyFallingAllJoin",
                   {"jj00", "1231"},
                   {0, 0},
                   false,
                   {{ItemsTypes::HORIZONTAL_STRIPED, Row(0, 0, 3)}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CombineManagerTest, MatchesAroundAreHandlesForTheItems) {
    MatchBoard board({"0000", "1231"});
    CombineManager manager(ShippedPatterns());
    Scripts::Items::ItemMatchFinder& finder = manager;
    auto matches = finder.GetMatchesAround(*board.At(0, 0));
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].nextType, ItemsTypes::HORIZONTAL_STRIPED);
    EXPECT_EQ(matches[0].color, 0);
    // Four entries together with the four distinct members checked below rule out both duplicates
    // and strangers.
    ASSERT_EQ(matches[0].items.size(), 4u);
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(matches[0].Contains(board.At(c, 0)));
}

TEST(CombineManagerTest, ItemsInitialRemovalGetsGroupsThenRawLines) {
    MatchBoard board({"0123", "0231", "0004"});
    CombineManager manager(ShippedPatterns());
    // Calling through the interface selects its GetCombines, which takes the field alone and
    // returns groups and raw lines in one list.
    Scripts::Items::ItemMatchFinder& finder = manager;
    auto matches = finder.GetCombines(*board.field);
    // One merged group followed by the two lines it was made from, so the same items appear in
    // more than one entry.
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[0].nextType, ItemsTypes::PACKAGE);
    EXPECT_EQ(matches[0].items.size(), 6u);
    EXPECT_EQ(matches[1].items.size(), 3u);
    EXPECT_EQ(matches[2].items.size(), 3u);
    // The temporary board lives until the end of the full expression, so its field stays valid for
    // the whole call.
    EXPECT_TRUE(finder.GetCombines(*MatchBoard({"0123", "2301"}).field).empty());
}

TEST(CombineManagerTest, FieldRegionsAreFoundOnceEach) {
    MatchBoard board({"0010", "0211", "0231"});
    auto regions = Scripts::System::MatchRegions::GetMatches(
        *board.field, Scripts::System::FindSeparating::NONE, 3);
    // A region needs touching items of one colour, not a straight line. The two 2s at (1,1) and
    // (1,2) fall short of three, and the 0 at (3,0) touches no other 0, so neither is returned.
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(MatchBoard::Cells(regions[0]), (Cells{{0, 0}, {0, 1}, {0, 2}, {1, 0}}));
    EXPECT_EQ(MatchBoard::Cells(regions[1]), (Cells{{2, 0}, {2, 1}, {3, 1}, {3, 2}}));
    // Every square with a combinable item was visited once.
    EXPECT_EQ(board.field->countedSquares.size(), 12u);
}

// --- Marking the bonus member --------------------------------------------------------------

TEST(CombineManagerTest, CombinedItemsMarkTheLastSwapsItemAsTheBonus) {
    struct Case {
        const char* name;
        std::pair<int, int> dragged;   // (-1, -1) for none
        std::pair<int, int> switched;  // (-1, -1) for none
        std::pair<int, int> marked;    // (-1, -1): some member, chosen at random
    };
    // The dragged item is preferred, then the switched one, provided it belongs to the group. In
    // the second case (0,1) has colour 1 and lies outside the row of 0s, so the mark goes to
    // (1,0).
    const Case cases[] = {
        {"DraggedMember", {2, 0}, {2, 1}, {2, 0}},
        {"DraggedOfOtherColourSwitchedMember", {0, 1}, {1, 0}, {1, 0}},
        {"NeitherMember", {3, 1}, {0, 1}, {-1, -1}},
        {"NoSwap", {-1, -1}, {-1, -1}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Marking writes nextType into the items themselves, so each case needs a fresh board; a
        // mark from the previous case would otherwise be counted again.
        MatchBoard board({"0000", "1231"});
        CombineManager manager(ShippedPatterns());
        // Negative coordinates become a null item, which is how the hooks report that no swap took
        // place.
        auto at = [&](std::pair<int, int> p) {
            return p.first < 0 ? nullptr : board.At(p.first, p.second);
        };
        manager.hooks.lastDraggedItem = [&] { return at(c.dragged); };
        manager.hooks.lastSwitchedItem = [&] { return at(c.switched); };
        auto lists = manager.GetCombinedItems(*board.field, true);
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(MatchBoard::Cells(lists[0]), Row(0, 0, 3));
        int markedCount = 0;
        for (Item* item : lists[0])
            if (item->nextType != ItemsTypes::NONE) {
                ++markedCount;
                EXPECT_EQ(item->nextType, ItemsTypes::HORIZONTAL_STRIPED);
                // When the member is picked at random only the number of marks and their kind can
                // be checked, not the position.
                if (c.marked.first >= 0) {
                    EXPECT_EQ(item, at(c.marked));
                }
            }
        // Exactly one member may carry the kind: none would lose the bonus, and two would create
        // it twice.
        EXPECT_EQ(markedCount, 1);
    }
}

TEST(CombineManagerTest, CombinedItemsWithoutMarkingLeaveKindsAlone) {
    MatchBoard board({"0000", "1231"});
    CombineManager manager(ShippedPatterns());
    // The row of four does qualify for a striped bonus, so it is the false argument alone that
    // keeps nextType untouched.
    auto lists = manager.GetCombinedItems(*board.field, false);
    ASSERT_EQ(lists.size(), 1u);
    for (Item* item : lists[0])
        EXPECT_EQ(item->nextType, ItemsTypes::NONE);
}

}  // namespace
}  // namespace Toffola::Tests

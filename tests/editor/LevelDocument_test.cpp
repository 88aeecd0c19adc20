/*
 * Checks the editor's level document and its cell tools without a window. A document is built on
 * the target catalogue, its level is changed either directly or through an EditTool, and Commit
 * turns a direct change into an undo step, after which the problem list and the text are read
 * back. Records are compared as exact text, so key order and the final newline count too. Saves
 * and opens go to a temporary folder, while the shipped levels are only read. Cells are asked for
 * as GetCell(row, column), but tools and links give the column first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>

#include "board/LevelRecord.h"
#include "editor/EditTool.h"
#include "editor/LevelDocument.h"

namespace Toffola::Editor {
namespace {

namespace fs = std::filesystem;
using Scripts::Items::ItemsTypes;
using Scripts::Level::IntVector2;
using Scripts::Level::LevelProblem;
using Scripts::Level::LevelRecord;
using Scripts::Level::SquareTypes;
using Kind = EditTool::Kind;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder with a random number in its name, so that test runs side by side do not share files.
// Paths from File are good only while the object lives.
class TempFolder {
  public:
    TempFolder()
        : path_(fs::temp_directory_path() /
                ("toffola-doc-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(path_);
    }
    ~TempFolder() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path File(const std::string& name) const { return path_ / name; }

  private:
    fs::path path_;
};

LevelDocument Document() {
    return LevelDocument(Scripts::Level::TargetEditorScriptable::Load());
}

// Rewriting a shipped level that was not changed gives its bytes back, so a saved edit's diff
// shows only what the author changed.
TEST(LevelDocumentTest, EveryShippedLevelIsWrittenBackByteForByte) {
    const fs::path dir = fs::path(TOFFOLA_SOURCE_DIR) / "Resources" / "Levels";
    // regex_match needs the whole name to fit, so Level_12.json is taken while the target
    // catalogue in the same folder is skipped.
    static const std::regex name(R"(Level_[0-9]+\.json)");
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!std::regex_match(entry.path().filename().string(), name)) continue;
        const std::string text = Read(entry.path());
        std::vector<LevelProblem> problems;
        // The same 1 is passed for every file, so a record has to keep the number in its own text
        // or the comparison below fails.
        auto level = LevelRecord::FromText(text, 1, problems);
        ASSERT_TRUE(level) << entry.path();
        EXPECT_EQ(LevelRecord::ToText(*level), text) << entry.path();
    }
}

// What the shipped levels never use survives a write and a read too: obstacles on holes,
// teleports back, templates, sprites of other kinds, marmalade targets, field flags.
TEST(LevelDocumentTest, KeysTheShippedLevelsLeaveOutSurviveARewrite) {
    // One row of three cells: a hole that still has two layers and an enter mark, a teleport mouth
    // leading to column 2, and a marmalade with one target. The levelNum of 3 must win over the 1
    // passed to FromText.
    const std::string text =
        R"({"levelNum":3,"limitType":"TIME","limit":60,"colorLimit":4,"star1":1,"star2":2,)"
        R"("star3":3,"enableMarmalade":true,"selectedTutorial":2,"target":"Stars","subTargets":[],)"
        R"("fields":[{"maxRows":1,"maxCols":3,"bombTimer":9,"subLevel":1,"noRegenLevel":true,)"
        R"("cells":[{"block":"NONE","blockLayer":2,"direction":[1,0],"enterSquare":true},)"
        R"({"block":"EmptySquare","blockLayer":1,"direction":[0,-1],"enterSquare":false,)"
        R"("obstacle":"NONE","obstacleLayer":2,"isEnterTeleport":true,"teleport":[2,0],)"
        R"("teleportBack":[0,0]},{"block":"EmptySquare","blockLayer":1,"direction":[0,-1],)"
        R"("enterSquare":true,"item":{"type":"MARMALADE","color":3,"sprite":"odd",)"
        R"("template":"Other","marmaladeTargets":[[1,0]]}}]}]})"
        "\n";
    std::vector<LevelProblem> problems;
    auto level = LevelRecord::FromText(text, 1, problems);
    ASSERT_TRUE(level) << problems.front().Describe();
    EXPECT_EQ(LevelRecord::ToText(*level), text);
}

// Two steps are made, walked back to the blank text and forward again, with one call beyond each
// end to show that Undo and Redo return false there.
TEST(LevelDocumentTest, UndoAndRedoWalkTheStepsAndANewChangeDropsWhatWasUndone) {
    LevelDocument doc = Document();
    const std::string blank = doc.text();
    doc.Commit();  // nothing changed: no step
    EXPECT_FALSE(doc.CanUndo());
    doc.level().limit = 40;
    doc.Commit();
    // This is row 2, column 3. It gets a Commit of its own, so the first Undo brings back the
    // square and leaves the limit at 40.
    doc.level().fields[0].GetCell(2, 3)->block = SquareTypes::NONE;
    doc.Commit();
    const std::string both = doc.text();
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.level().limit, 40);
    EXPECT_EQ(doc.level().fields[0].GetCell(2, 3)->block, SquareTypes::EmptySquare);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.text(), blank);
    EXPECT_FALSE(doc.Undo());
    ASSERT_TRUE(doc.Redo());
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.text(), both);
    EXPECT_FALSE(doc.Redo());
    // One step is now waiting to be redone. The commit below starts a new branch from here, which
    // is why CanRedo must turn false.
    doc.Undo();
    doc.level().colorLimit = 3;
    doc.Commit();
    EXPECT_FALSE(doc.CanRedo()) << "the undone step is gone";
}

TEST(LevelDocumentTest, TheCheckerRunsOnEveryChangeAndASaveOfAFaultyLevelWaitsForAConfirm) {
    TempFolder folder;
    const auto path = folder.File("Level_5.json");
    LevelDocument doc = Document();
    // The path and number given here are what Save uses later, since Save itself takes only the
    // confirm flag and the string for its reasons.
    doc.NewLevel(path.string(), 5);
    EXPECT_TRUE(doc.problems().empty());
    std::string why;
    ASSERT_EQ(doc.Save(false, why), LevelDocument::SaveResult::Saved) << why;
    const std::string good = Read(path);
    EXPECT_FALSE(doc.dirty());

    // Three authored items of one colour in a row: a match before the first move.
    for (int c = 0; c < 3; ++c) {
        // The tool works on the field directly. The three calls share the one Commit below, and
        // the problems are read only after it.
        EditTool tool;
        tool.kind = Kind::Item;
        tool.color = 2;
        tool.Apply(doc.level().fields[0], c, 4);
    }
    doc.Commit();
    ASSERT_FALSE(doc.problems().empty());
    const LevelProblem& p = doc.problems().front();
    EXPECT_EQ(p.row, 4);
    EXPECT_GE(p.col, 0);
    EXPECT_EQ(doc.Save(false, why), LevelDocument::SaveResult::NeedsConfirm);
    // The message names the row first. Any of columns 0 to 2 may be the one reported, so the
    // search text stops after the row.
    EXPECT_NE(why.find("cell (4, "), std::string::npos) << why;
    EXPECT_EQ(Read(path), good) << "the file is left alone";
    EXPECT_TRUE(doc.dirty());
    // Passing true is the confirmation: the same level, with its problem still there, is now
    // written.
    ASSERT_EQ(doc.Save(true, why), LevelDocument::SaveResult::Saved) << why;
    EXPECT_EQ(Read(path), doc.text());
}

// A record the editor cannot read opens as a blank level with the reasons; the file keeps every
// byte until a confirmed save replaces it.
TEST(LevelDocumentTest, AnUnreadableRecordOpensWithItsProblemsAndIsNotOverwrittenUnasked) {
    TempFolder folder;
    // Each text fails at a different stage: JSON cut off in the middle, valid JSON with a block
    // name that is not known, and a 2 x 2 field that lists one cell where four are needed.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not JSON", "{\"levelNum\": 1, \"fields\": ["},
        {"an unknown kind", R"({"fields":[{"maxRows":1,"maxCols":1,"cells":[{"block":"Lava"}]}]})"},
        {"a wrong cell count", R"({"fields":[{"maxRows":2,"maxCols":2,"cells":[{}]}]})"},
    };
    for (const auto& [what, text] : cases) {
        const auto path = folder.File("bad.json");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Open reads the file. Opening it also truncates what the previous case saved.
        std::ofstream(path, std::ios::binary) << text;
        LevelDocument doc = Document();
        EXPECT_FALSE(doc.Open(path.string(), 1)) << what;
        ASSERT_FALSE(doc.openProblems().empty()) << what;
        // The fallback level has one field, so code that uses fields[0] still works after a failed
        // open.
        EXPECT_EQ(doc.level().fields.size(), 1u) << what;
        std::string why;
        EXPECT_EQ(doc.Save(false, why), LevelDocument::SaveResult::NeedsConfirm) << what;
        EXPECT_EQ(Read(path), text) << what;
        EXPECT_EQ(doc.Save(true, why), LevelDocument::SaveResult::Saved) << what;
        EXPECT_TRUE(doc.Open(path.string(), 1)) << what << ": what was saved reads back";
    }
    LevelDocument doc = Document();
    // A missing file is no failure: Open returns true and the blank level takes the number passed
    // in.
    EXPECT_TRUE(doc.Open(folder.File("new.json").string(), 7)) << "a new file is a blank level";
    EXPECT_EQ(doc.level().levelNum, 7);
}

TEST(LevelDocumentTest, FieldsAreAddedRemovedAndResizedKeepingTheCellsInBothSizes) {
    LevelDocument doc = Document();
    // A reference into the field's own cells, so it is used only before the resize, which may
    // replace them.
    auto& cell = *doc.level().fields[0].GetCell(1, 1);
    cell.block = SquareTypes::SugarSquare;
    // Column 1, row 7. The link is valid in the blank field, but row 7 is gone once only five rows
    // are left.
    cell.teleportCoordinatesLinked = {1, 7};
    doc.Commit();
    // Rows come before columns: 5 x 4 gives the 20 squares checked below. No Commit follows,
    // because the resize, add and remove calls record their own steps.
    doc.ResizeField(0, 5, 4);
    const auto& field = doc.level().fields[0];
    EXPECT_EQ(field.maxRows, 5);
    EXPECT_EQ(field.maxCols, 4);
    EXPECT_EQ(field.levelSquares.size(), 20u);
    EXPECT_EQ(field.GetCell(1, 1)->block, SquareTypes::SugarSquare);
    EXPECT_EQ(field.GetCell(1, 1)->teleportCoordinatesLinked, (IntVector2{-1, -1}))
        << "a link into a cell cut off is dropped";
    doc.ResizeField(0, 6, 6);
    EXPECT_EQ(doc.level().fields[0].GetCell(5, 5)->block, SquareTypes::EmptySquare);
    EXPECT_FALSE(doc.RemoveField(0)) << "the last field stays";
    doc.AddField();
    ASSERT_EQ(doc.level().fields.size(), 2u);
    // The 6 x 6 field goes and the added one moves to index 0, which is why nine rows are expected
    // there.
    EXPECT_TRUE(doc.RemoveField(0));
    EXPECT_EQ(doc.level().fields[0].maxRows, 9);
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(doc.level().fields.size(), 2u);
}

// Runs each tool once on a fresh field and checks both the returned flag and the state of the
// cell, so a refusal must also leave the cell as it was.
TEST(EditToolTest, EachToolChangesTheCellItShouldAndRefusesWhatMakesNoSense) {
    struct Case {
        const char* what;
        EditTool tool;
        IntVector2 at;
        bool changes;
        std::function<bool(const Scripts::Level::FieldData&)> holds;
    };
    // Takes the column first, as the tools do, swaps the two for GetCell, and returns a copy of
    // the cell.
    auto cell = [](const Scripts::Level::FieldData& f, int c, int r) { return *f.GetCell(r, c); };
    EditTool sugar;
    sugar.square = SquareTypes::SugarSquare;
    // More than the kind allows: Apply has to cut the 9 down to 2 for this square.
    sugar.layers = 9;
    // No kind is set here or for the sugar tool, so both rely on square painting being the
    // default.
    EditTool hole;
    hole.square = SquareTypes::NONE;
    EditTool rock;
    rock.kind = Kind::Obstacle;
    rock.obstacle = SquareTypes::SolidBlock;
    EditTool up;
    up.kind = Kind::Fall;
    up.fall = {0, 1};
    EditTool bomb;
    bomb.kind = Kind::Item;
    bomb.item = ItemsTypes::TimeBomb;
    bomb.color = 4;
    const std::vector<Case> cases = {
        {"a square kind takes at most its record's layers",
         sugar,
         {1, 1},
         true,
         [&](const auto& f) {
             return cell(f, 1, 1).block == SquareTypes::SugarSquare &&
                    cell(f, 1, 1).blockLayer == 2;
         }},
        {"a hole holds nothing",
         hole,
         {0, 0},
         true,
         [&](const auto& f) {
             return cell(f, 0, 0).block == SquareTypes::NONE && !cell(f, 0, 0).item &&
                    !cell(f, 0, 0).enterSquare && cell(f, 0, 0).obstacle == SquareTypes::NONE;
         }},
        {"no obstacle on a hole",
         rock,
         {2, 0},
         false,
         [&](const auto& f) { return cell(f, 2, 0).obstacle == SquareTypes::NONE; }},
        {"an obstacle on a square",
         rock,
         {2, 2},
         true,
         [&](const auto& f) { return cell(f, 2, 2).obstacle == SquareTypes::SolidBlock; }},
        {"the fall direction",
         up,
         {1, 2},
         true,
         [&](const auto& f) {
             return cell(f, 1, 2).direction == IntVector2{0, 1};
         }},
        {"an authored item of a kind and colour",
         bomb,
         {0, 2},
         true,
         [&](const auto& f) {
             return cell(f, 0, 2).item && cell(f, 0, 2).item->ItemType == ItemsTypes::TimeBomb &&
                    cell(f, 0, 2).item->Color == 4;
         }},
    };
    // Copied because the table is const while Apply may change its tool, as it does when a click
    // is remembered.
    for (auto c : cases) {
        auto field = LevelDocument::BlankField(3, 3);
        // Gives the hole case an item to remove. Without it the check that the item is gone would
        // prove nothing.
        field.GetCell(0, 0)->item = std::make_shared<Scripts::Items::ItemForEditor>();
        // Row 0, column 2 is the cell the refused rock is aimed at, given as {2, 0} in the table.
        field.GetCell(0, 2)->block = SquareTypes::NONE;
        EXPECT_EQ(c.tool.Apply(field, c.at.x, c.at.y), c.changes) << c.what;
        EXPECT_TRUE(c.holds(field)) << c.what;
    }
}

TEST(EditToolTest, TwoClickToolsLinkTeleportsAndPickMarmaladeTargets) {
    auto field = LevelDocument::BlankField(4, 4);
    EditTool teleport;
    teleport.kind = Kind::Teleport;
    // Apply reports whether the field changed. A first click is only remembered in the tool, so it
    // returns false.
    EXPECT_FALSE(teleport.Apply(field, 1, 0)) << "the first click picks the mouth";
    EXPECT_EQ(teleport.picked, (IntVector2{1, 0}));
    EXPECT_TRUE(teleport.Apply(field, 1, 3));
    EXPECT_EQ(field.GetCell(0, 1)->teleportCoordinatesLinked, (IntVector2{1, 3}));
    EXPECT_FALSE(teleport.HasPick());
    // The finished link cleared the pick, so this click chooses the mouth afresh and the next one,
    // on the same cell, removes the link.
    teleport.Apply(field, 1, 0);
    EXPECT_TRUE(teleport.Apply(field, 1, 0)) << "the mouth twice takes the link away";
    EXPECT_EQ(field.GetCell(0, 1)->teleportCoordinatesLinked, (IntVector2{-1, -1}));

    EditTool targets;
    targets.kind = Kind::MarmaladeTarget;
    EXPECT_FALSE(targets.Apply(field, 2, 2));
    EXPECT_FALSE(targets.HasPick()) << "only a marmalade is picked";
    EditTool marmalade;
    marmalade.kind = Kind::Item;
    marmalade.item = ItemsTypes::MARMALADE;
    marmalade.Apply(field, 2, 2);
    // Now that the cell holds a marmalade the same click is accepted as a pick. Unlike a
    // teleport's, this pick lasts over several target clicks.
    targets.Apply(field, 2, 2);
    EXPECT_TRUE(targets.Apply(field, 0, 3));
    EXPECT_TRUE(targets.Apply(field, 3, 0));
    // The list goes from {0, 3} to {0, 3}, {3, 0} and then to {3, 0} alone, so one target is left
    // and targets stay enabled.
    EXPECT_TRUE(targets.Apply(field, 0, 3)) << "a target clicked again is taken off";
    const auto& item = *field.GetCell(2, 2)->item;
    EXPECT_EQ(item.TargetMarmaladePositions, (std::vector<IntVector2>{{3, 0}}));
    EXPECT_TRUE(item.EnableMarmaladeTargets);
    targets.Apply(field, 2, 2);
    EXPECT_FALSE(targets.HasPick()) << "the marmalade clicked again ends the picking";
}

}  // namespace
}  // namespace Toffola::Editor

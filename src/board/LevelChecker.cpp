/*
 * Checks level records against the board's rules, adding problems to a list instead of stopping at
 * the first one. CheckText parses one record and hands it to Check, which tests the target and
 * limits and sends each field through CheckField to CheckStructure and CheckAuthoredMatches.
 * RunLevelsCheck does this for a directory: the target catalogue comes first because the level
 * checks use it, then the numbered level files, then the level list. It returns 1 if anything was
 * reported and 0 otherwise.
 */
#include "board/LevelChecker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "board/BlockKinds.h"
#include "board/FallGraph.h"
#include "board/LevelRecord.h"
#include "board/TargetKinds.h"

namespace Toffola::Scripts::Level {

namespace {

// Turns a cell index, counted row by row, into row and column: with 5 columns, index 13 is row 2,
// column 3. `cols` must not be 0.
LevelProblem At(int field, int index, int cols, std::string what) {
    return {field, index / cols, index % cols, std::move(what)};
}

// Items that carry a colour and so can be part of a match.
bool IsColoured(Items::ItemsTypes t) {
    using Items::ItemsTypes;
    // Kinds not named here count as coloured, so a new colourless kind has to be added.
    return t != ItemsTypes::MULTICOLOR && t != ItemsTypes::INGREDIENT && t != ItemsTypes::SPIRAL;
}

// A square kind whose record gives it a target kind of its name.
bool KindTarget(const std::string& name) {
    const auto* kind = Blocks::BlockKinds::Find(name);
    return kind && kind->target;
}

// On failure `text` keeps its former content, so callers must test the result before using it.
bool ReadFile(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

void LevelChecker::CheckStructure(const FieldData& field, int fieldIndex,
                                  std::vector<LevelProblem>& problems) {
    const int cols = field.maxCols;
    // The field checks index levelSquares row by row, so it must hold maxRows * maxCols cells.
    for (int i = 0; i < field.maxRows * cols; ++i) {
        auto t = field.levelSquares[static_cast<std::size_t>(i)].teleportCoordinatesLinked;
        // (-1, -1) stands for no teleport; any other pair must lie inside the field, x being the
        // column and y the row.
        if (t == IntVector2{-1, -1}) continue;
        if (t.x < 0 || t.y < 0 || t.x >= cols || t.y >= field.maxRows)
            problems.push_back(At(fieldIndex, i, cols,
                                  "teleport to (" + std::to_string(t.x) + ", " +
                                      std::to_string(t.y) + ") is outside the field"));
    }
    // A negative circularCell means that no cycle was found; otherwise it is the cell the problem
    // is reported at.
    auto graph = FallGraph::Build(field);
    if (graph.circularCell >= 0)
        problems.push_back(At(fieldIndex, graph.circularCell, cols, "circular fall graph"));
}

void LevelChecker::CheckField(const FieldData& field, int fieldIndex, int colorLimit,
                              std::vector<LevelProblem>& problems) {
    const int cols = field.maxCols;
    bool hasEnter = false;
    for (int i = 0; i < field.maxRows * cols; ++i) {
        const auto& cell = field.levelSquares[static_cast<std::size_t>(i)];
        // A cell without a block is skipped whole: its enter flag does not count and its item is
        // not checked.
        if (cell.block == SquareTypes::NONE) continue;
        hasEnter = hasEnter || cell.enterSquare;
        for (auto [type, layers] : {std::pair{cell.block, cell.blockLayer},
                                    std::pair{cell.obstacle, cell.obstacleLayer}}) {
            // Block and obstacle follow the same rule. A kind with 2 layer levels and a cell
            // asking for 3 is a problem, while a kind with 0 sets no upper limit here.
            const auto& kind = Blocks::BlockKinds::Of(type);
            if (kind.layers > 0 && layers > kind.layers)
                problems.push_back(At(fieldIndex, i, cols,
                                      kind.name + " has " + std::to_string(kind.layers) +
                                          " layer levels, not " + std::to_string(layers)));
        }
        // Colours run from 0 to colorLimit - 1, so a limit of 4 accepts 0 to 3.
        if (cell.item && IsColoured(cell.item->ItemType) &&
            (cell.item->Color < 0 || cell.item->Color >= colorLimit))
            problems.push_back(At(fieldIndex, i, cols,
                                  "item colour " + std::to_string(cell.item->Color) +
                                      " is outside 0.." + std::to_string(colorLimit - 1)));
    }
    // Row and column -1 mark a problem of the field as a whole; field -1, used in Check, one of
    // the whole level.
    if (!hasEnter) problems.push_back({fieldIndex, -1, -1, "field has no enter square"});
    CheckStructure(field, fieldIndex, problems);
    CheckAuthoredMatches(field, fieldIndex, problems);
}

// Authored items are never re-coloured, so three of one colour in a line stay a match.
void LevelChecker::CheckAuthoredMatches(const FieldData& field, int fieldIndex,
                                        std::vector<LevelProblem>& problems) {
    auto graph = FallGraph::Build(field);
    // Gives -1 for a cell that cannot be part of an authored match. The loop below skips negative
    // colours, so neighbouring cells without a colour never count as a run.
    auto colourAt = [&](int i) {
        const auto& cell = field.levelSquares[static_cast<std::size_t>(i)];
        if (cell.block == SquareTypes::NONE || !cell.item || !cell.item->IsPlaced() ||
            !IsColoured(cell.item->ItemType))
            return -1;
        return cell.item->Color;
    };
    // Rows are followed to the right and columns downwards, so an item where two runs cross counts
    // in both.
    for (auto side : {FallGraph::Right, FallGraph::Down}) {
        for (int i = 0; i < graph.rows * graph.cols; ++i) {
            int colour = colourAt(i);
            if (colour < 0) continue;
            int before =
                graph.Neighbor(i, side == FallGraph::Right ? FallGraph::Left : FallGraph::Up, true);
            if (before >= 0 && colourAt(before) == colour) continue;  // counted from its start
            // For four items of colour 2 in a row, only the first gets here; the length grows from
            // 1 to 4 and one problem is added.
            int length = 1;
            for (int n = graph.Neighbor(i, side, true); n >= 0 && colourAt(n) == colour;
                 n = graph.Neighbor(n, side, true))
                ++length;
            if (length >= 3)
                problems.push_back(
                    At(fieldIndex, i, graph.cols,
                       "authored items of colour " + std::to_string(colour) + " form a match of " +
                           std::to_string(length) +
                           (side == FallGraph::Right ? " in a row" : " in a column")));
        }
    }
}

void LevelChecker::Check(const LevelData& level, const TargetEditorScriptable* catalogue,
                         std::vector<LevelProblem>& problems) {
    // Declared outside the `if` because `catalogue` may point into it until the end of the method.
    std::optional<TargetEditorScriptable> shipped;
    if (!catalogue) {
        shipped = TargetEditorScriptable::Load();
        catalogue = shipped ? &*shipped : nullptr;
    }
    auto listed = [&](const std::string& name) {
        return catalogue && std::any_of(catalogue->targets.begin(), catalogue->targets.end(),
                                        [&](const TargetContainer& t) { return t.name == name; });
    };
    const std::string name = level.target ? level.target->name : std::string{};
    // A target name is unknown when neither the catalogue, nor the target kinds, nor a block
    // kind's record has it. A name known only outside the catalogue is still a problem, unless the
    // catalogue is absent or empty.
    if (!level.target)
        problems.push_back({-1, -1, -1, "no target kind"});
    else if (!listed(name) && !TargetScripts::TargetKinds::IsKind(name) && !KindTarget(name))
        problems.push_back({-1, -1, -1, "unknown target kind \"" + name + "\""});
    else if (!listed(name) && catalogue && !catalogue->targets.empty())
        problems.push_back({-1, -1, -1, "target kind \"" + name + "\" is not in the catalogue"});
    for (const auto& s : level.subTargetsContainers) {
        const std::string prefix = "Blocks/";
        // Only templates starting with "Blocks/" are tested; the rest of the path must be the name
        // of a block kind.
        if (s->targetTemplate.rfind(prefix, 0) == 0 &&
            !Blocks::BlockKinds::Find(s->targetTemplate.substr(prefix.size())))
            problems.push_back(
                {-1, -1, -1, "unknown sub-target template \"" + s->targetTemplate + "\""});
    }
    if (level.colorLimit < 1) problems.push_back({-1, -1, -1, "colorLimit below 1"});
    if (level.fields.empty()) problems.push_back({-1, -1, -1, "no fields"});
    // Fields are checked even when colorLimit is below 1; with 0, every coloured item is then
    // reported too, as no colour is in range.
    for (std::size_t f = 0; f < level.fields.size(); ++f)
        CheckField(level.fields[f], static_cast<int>(f), level.colorLimit, problems);
}

std::vector<LevelProblem> LevelChecker::CheckText(const std::string& text, int levelNumber,
                                                  const TargetEditorScriptable* catalogue) {
    std::vector<LevelProblem> problems;
    auto level = LevelRecord::FromText(text, levelNumber, problems);
    // When no level could be made of the text, the result holds just what the parser reported.
    if (level) Check(*level, catalogue, problems);
    return problems;
}

int RunLevelsCheck(const std::string& dir, std::ostream& out, bool targetClasses) {
    namespace fs = std::filesystem;
    // With an error code, is_directory returns false instead of throwing, so a path that cannot be
    // examined ends here as well.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        out << dir << ": no such directory\n";
        return 1;
    }
    int problemCount = 0;
    // Prints and counts in one place, so whatever is reported also affects the return value.
    auto report = [&](const std::string& file, const std::vector<LevelProblem>& problems) {
        for (const auto& p : problems)
            out << p.Format(file) << '\n';
        problemCount += static_cast<int>(problems.size());
    };

    std::optional<TargetEditorScriptable> catalogue;
    const auto catalogueFile = (fs::path(dir) / "TargetEditorScriptable.json").string();
    std::string text;
    if (ReadFile(catalogueFile, text)) {
        auto record = nlohmann::json::parse(text, nullptr, false);
        catalogue = TargetEditorScriptable::FromJson(record);
        if (catalogue)
            catalogue->AddKindTargets();
        else
            report(catalogueFile, {{-1, -1, -1, "not a target catalogue"}});
        const bool classes = catalogue.has_value() && targetClasses;
        // The empty list is used when the class check is off or the catalogue was not accepted.
        for (const auto& t : classes ? catalogue->targets : std::vector<TargetContainer>{})
            if (!TargetScripts::TargetKinds::IsKind(t.name))
                report(catalogueFile,
                       {{-1, -1, -1, "target kind \"" + t.name + "\" has no class"}});
    }
    // Null when the directory has no usable catalogue; Check then loads the shipped one for each
    // level.
    const TargetEditorScriptable* cat = catalogue ? &*catalogue : nullptr;

    std::vector<std::pair<int, fs::path>> levels;
    // The number must not start with 0: Level_12.json matches, Level_0.json and Level_07.json do
    // not.
    static const std::regex levelName(R"(Level_([1-9][0-9]*)\.json)");
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, m, levelName))
            levels.emplace_back(std::stoi(m[1]), entry.path());
    }
    // Sorts by number first, so level 2 comes before level 10, which file name order would
    // reverse.
    std::sort(levels.begin(), levels.end());
    for (const auto& [number, path] : levels) {
        const std::string file = path.string();
        if (!ReadFile(path, text)) {
            report(file, {{-1, -1, -1, "cannot be read"}});
            continue;
        }
        report(file, LevelChecker::CheckText(text, number, cat));
    }

    const auto listFile = (fs::path(dir) / "LevelScriptable.json").string();
    // A list that exists but is malformed still counts as present, so the last check does not also
    // report missing records.
    bool hasList = ReadFile(listFile, text);
    if (hasList) {
        // Without exceptions, a parse error gives a discarded value, which fails the is_object
        // test below.
        auto record = nlohmann::json::parse(text, nullptr, false);
        if (!record.is_object() || !record.contains("levels") || !record["levels"].is_array()) {
            report(listFile, {{-1, -1, -1, "not a level list"}});
        } else {
            int number = 0;
            for (const auto& entry : record["levels"]) {
                std::vector<LevelProblem> problems;
                // The number goes up before parsing, so the list counts from 1 and a rejected
                // entry does not shift the numbers after it.
                auto level = LevelRecord::FromJson(entry, ++number, problems);
                if (level) LevelChecker::Check(*level, cat, problems);
                report(listFile + " level " + std::to_string(number), problems);
            }
        }
    }
    if (levels.empty() && !hasList) report(dir, {{-1, -1, -1, "no level records"}});
    return problemCount > 0 ? 1 : 0;
}

}  // namespace Toffola::Scripts::Level

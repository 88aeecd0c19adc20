/*
 * Turns level records in JSON into LevelData and writes them back. Reading goes from FromText
 * through FromJson to the fields, cells and items, with a Reader at each stage that takes typed
 * keys and leaves the default in place when a key is absent. Problems are collected in the
 * caller's list instead of stopping at the first bad key, and a level is returned only if its
 * reading added none. Writing builds an ordered JSON object, so that keys come out in a fixed
 * order, and leaves out many cell values that reading restores by default.
 */
#include "board/LevelRecord.h"

#include "board/BlockKinds.h"

namespace Toffola::Scripts::Level {

namespace {

using nlohmann::json;

// Reads the keys of one JSON object, reporting a key of the wrong type against `where`.
class Reader {
  public:
    // Keeps references to the object and the problem list, so both must outlive the Reader.
    // `where` is the pattern for each report: its field, row and column are copied and only the
    // text is new.
    Reader(const json& object, std::vector<LevelProblem>& problems, LevelProblem where)
        : object_(object), problems_(problems), where_(std::move(where)) {}

    // A key set to null counts as absent, so it keeps the default without a report. On a value
    // that is not an object, find gives end(), which also reads as absent.
    const json* Find(const char* key) const {
        auto it = object_.find(key);
        return it == object_.end() || it->is_null() ? nullptr : &*it;
    }

    // The JSON type must match exactly: 25 is accepted, while 25.0 is held as a floating-point
    // number and reported.
    void Int(const char* key, int& out) const {
        Read(key, out, &json::is_number_integer, "a whole number");
    }
    void Bool(const char* key, bool& out) const {
        Read(key, out, &json::is_boolean, "true or false");
    }
    void String(const char* key, std::string& out) const {
        Read(key, out, &json::is_string, "a text");
    }

    // [x, y] of whole numbers.
    void Vector(const char* key, IntVector2& out) const {
        const json* v = Find(key);
        if (!v) return;
        if (!ParseVector(*v, out))
            Report(std::string(key) + " is not a pair [x, y] of whole numbers");
    }

    // Looks the value up in the enum's name table. An unknown value is reported in its JSON form,
    // so a text appears in quotes and can be told from a number, and `out` keeps its default.
    template <typename E, std::size_t N>
    void Enum(const char* key, const Core::EnumNames<E, N>& names, E& out) const {
        const json* v = Find(key);
        if (!v) return;
        if (auto e = names.FromJson(*v))
            out = *e;
        else
            Report("unknown " + std::string(key) + " " + v->dump());
    }

    // A square kind, by the name or number of a kind that has a record.
    void Kind(const char* key, SquareTypes& out) const {
        // Goes through BlockKinds rather than an enum name table, so a square kind without a
        // record is refused here.
        const json* v = Find(key);
        if (!v) return;
        if (auto kind = Blocks::BlockKinds::FromJson(*v))
            out = *kind;
        else
            Report("unknown " + std::string(key) + " " + v->dump() + " (no record in " +
                   "Resources/Blocks)");
    }

    // Takes the value of `key` when it has the expected JSON type; reports it otherwise.
    template <typename T>
    void Read(const char* key, T& out, bool (json::*isExpected)() const noexcept,
              const char* expected) const {
        const json* v = Find(key);
        if (!v) return;
        // The type is tested before get<T>(), which would throw on a value it cannot convert. A
        // mismatch becomes a report and leaves `out` unchanged.
        if (((*v).*isExpected)())
            out = v->get<T>();
        else
            Report(std::string(key) + " is not " + expected);
    }

    void Report(std::string what) const {
        LevelProblem p = where_;
        p.what = std::move(what);
        problems_.push_back(std::move(p));
    }

    // Checks the length and both elements before writing, so `out` is untouched when false is
    // returned. Static, because ReadItem also uses it for list elements that have no key.
    static bool ParseVector(const json& v, IntVector2& out) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() ||
            !v[1].is_number_integer())
            return false;
        out = {v[0].get<int>(), v[1].get<int>()};
        return true;
    }

  private:
    const json& object_;
    std::vector<LevelProblem>& problems_;
    LevelProblem where_;
};

// Reads an item into a list of its own problems, then passes each to the cell's Reader with "item
// " in front. A wrong color is thus reported as "item color is not a whole number" and gets its
// position from the cell.
std::shared_ptr<Items::ItemForEditor> ReadItem(const json& v, const Reader& cell) {
    if (!v.is_object()) {
        cell.Report("item is not an object");
        return nullptr;
    }
    std::vector<LevelProblem> local;
    auto item = std::make_shared<Items::ItemForEditor>();
    Reader r(v, local, {});
    r.Enum("type", Items::ItemsTypesNames, item->ItemType);
    r.Int("color", item->Color);
    // Must come after the color is read and before the sprite: color 3 gives "item_3", which a
    // "sprite" key then replaces.
    item->Texture = "item_" + std::to_string(item->Color);
    r.String("sprite", item->Texture);
    r.String("template", item->Item);
    if (const json* targets = r.Find("marmaladeTargets")) {
        bool ok = targets->is_array();
        for (const auto& t : ok ? *targets : json::array()) {
            IntVector2 pos;
            // Once one entry is bad, `ok` stays false and the rest are passed over, so a broken
            // list gives one report however many entries are wrong.
            ok = ok && Reader::ParseVector(t, pos);
            if (ok) item->TargetMarmaladePositions.push_back(pos);
        }
        if (!ok) r.Report("marmaladeTargets is not a list of [column, row]");
        // Derived from the list and not read from a key: an empty list leaves the marmalade
        // targets disabled.
        item->EnableMarmaladeTargets = !item->TargetMarmaladePositions.empty();
    }
    for (auto& p : local)
        cell.Report("item " + p.what);
    return item;
}

void ReadCell(const json& v, SquareBlocks& cell, const Reader& where) {
    if (!v.is_object()) {
        where.Report("cell is not an object");
        return;
    }
    // Collects problems locally, as ReadItem does, and hands them on through `where`, which knows
    // the field, row and column. The item's texts arrive here with their prefix already added.
    std::vector<LevelProblem> local;
    Reader r(v, local, {});
    r.Kind("block", cell.block);
    r.Int("blockLayer", cell.blockLayer);
    r.Kind("obstacle", cell.obstacle);
    r.Int("obstacleLayer", cell.obstacleLayer);
    r.Vector("direction", cell.direction);
    r.Bool("enterSquare", cell.enterSquare);
    r.Bool("isEnterTeleport", cell.isEnterTeleport);
    r.Vector("teleport", cell.teleportCoordinatesLinked);
    r.Vector("teleportBack", cell.teleportCoordinatesLinkedBack);
    // The item reports into this cell's local list, so its problems are forwarded by the loop
    // below along with the cell's own.
    if (const json* item = r.Find("item")) cell.item = ReadItem(*item, r);
    for (auto& p : local)
        where.Report(std::move(p.what));
}

void ReadField(const json& v, int index, FieldData& field, std::vector<LevelProblem>& problems) {
    LevelProblem whereField;
    whereField.field = index;
    Reader r(v, problems, whereField);
    if (!v.is_object()) {
        r.Report("field is not an object");
        return;
    }
    // The size is set before the keys are read, so a record without maxRows or maxCols describes a
    // 9 x 9 field.
    field.maxRows = 9;
    field.maxCols = 9;
    r.Int("maxRows", field.maxRows);
    r.Int("maxCols", field.maxCols);
    r.Int("bombTimer", field.bombTimer);
    r.Int("subLevel", field.subLevel);
    r.Bool("noRegenLevel", field.noRegenLevel);
    // Has to come before the size is computed: a negative number converted to std::size_t would
    // become a huge one.
    if (field.maxRows < 1 || field.maxCols < 1) {
        r.Report("field size " + std::to_string(field.maxRows) + " x " +
                 std::to_string(field.maxCols) + " is empty");
        return;
    }
    const auto expected =
        static_cast<std::size_t>(field.maxRows) * static_cast<std::size_t>(field.maxCols);
    // Every square exists with its position and a downward fall before a cell is read. A field
    // without "cells" is therefore accepted and keeps these default squares.
    field.levelSquares.assign(expected, SquareBlocks{});
    for (int row = 0; row < field.maxRows; ++row)
        for (int col = 0; col < field.maxCols; ++col) {
            // Squares are stored row by row, while a position is (column, row). In a field 9
            // columns wide, row 2, column 3 is index 21 and has position {3, 2}.
            auto& cell = field.levelSquares[static_cast<std::size_t>(row * field.maxCols + col)];
            cell.position = {col, row};
            cell.direction = {0, -1};
        }
    const json* cells = r.Find("cells");
    if (!cells) return;
    if (!cells->is_array()) {
        r.Report("cells is not a list");
        return;
    }
    // A wrong count is reported once and no cell is read, since row and column are worked out from
    // the index and would be wrong after a gap. A 9 x 9 field needs exactly 81 cells.
    if (cells->size() != expected) {
        r.Report(std::to_string(cells->size()) + " cells where " + std::to_string(field.maxRows) +
                 " x " + std::to_string(field.maxCols) + " needs " + std::to_string(expected));
        return;
    }
    for (std::size_t i = 0; i < expected; ++i) {
        LevelProblem whereCell = whereField;
        // Reverses the row-by-row index: with 9 columns, entry 10 is row 1, column 1.
        whereCell.row = static_cast<int>(i) / field.maxCols;
        whereCell.col = static_cast<int>(i) % field.maxCols;
        // This Reader serves only to report at the cell's position; the keys are read by the one
        // ReadCell makes for the cell itself.
        ReadCell((*cells)[i], field.levelSquares[i], Reader(*cells, problems, whereCell));
    }
}

using ordered = nlohmann::ordered_json;

ordered VectorJson(IntVector2 v) {
    return ordered::array({v.x, v.y});
}

// The values at which CellJson leaves out a teleport link, or the fall of a hole. kDown has to
// equal the direction ReadField sets beforehand, or a hole written without one would read back
// with another fall.
constexpr IntVector2 kNoLink{-1, -1};
constexpr IntVector2 kDown{0, -1};

// The keys a cell needs, in a fixed order: a square always states its block, layers, fall and
// whether it is an enter square; a hole only its fall when that is not down; the rest only when
// set. Read back, every key left out takes the value it had.
ordered CellJson(const SquareBlocks& c) {
    using Blocks::BlockKinds;
    const bool hole = c.block == SquareTypes::NONE;
    ordered cell = {{"block", BlockKinds::Name(c.block)}};
    if (!hole || c.blockLayer != 1) cell["blockLayer"] = c.blockLayer;
    if (!hole || c.direction != kDown) cell["direction"] = VectorJson(c.direction);
    if (!hole || c.enterSquare) cell["enterSquare"] = c.enterSquare;
    // The two obstacle keys are written together, so a layer other than 1 is kept even when the
    // obstacle kind is NONE.
    if (c.obstacle != SquareTypes::NONE || c.obstacleLayer != 1) {
        cell["obstacle"] = BlockKinds::Name(c.obstacle);
        cell["obstacleLayer"] = c.obstacleLayer;
    }
    if (c.isEnterTeleport) cell["isEnterTeleport"] = true;
    if (c.teleportCoordinatesLinked != kNoLink)
        cell["teleport"] = VectorJson(c.teleportCoordinatesLinked);
    if (c.teleportCoordinatesLinkedBack != kNoLink)
        cell["teleportBack"] = VectorJson(c.teleportCoordinatesLinkedBack);
    // Type and color are written for each item. The sprite can be left out for color 3 with
    // texture "item_3", because ReadItem builds the same text from the color.
    if (const auto& item = c.item) {
        ordered out = {{"type", Items::ItemsTypesNames.Name(item->ItemType)},
                       {"color", item->Color}};
        // A plain item is placed only when it names its picture; another kind's picture
        // defaults to its colour's.
        if (item->ItemType == Items::ItemsTypes::NONE ||
            item->Texture != "item_" + std::to_string(item->Color))
            out["sprite"] = item->Texture;
        if (item->Item != "Item") out["template"] = item->Item;
        if (!item->TargetMarmaladePositions.empty()) {
            ordered targets = ordered::array();
            for (auto p : item->TargetMarmaladePositions)
                targets.push_back(VectorJson(p));
            out["marmaladeTargets"] = std::move(targets);
        }
        cell["item"] = std::move(out);
    }
    return cell;
}

// Only the target's name is written, because DeepCopy takes the rest from the catalogue. A level
// without a target gets an empty name, which DeepCopy treats the same as no target. preCount is
// not written either; reading sets it from the count.
ordered RecordJson(const LevelData& level) {
    ordered subs = ordered::array();
    for (const auto& s : level.subTargetsContainers)
        subs.push_back(
            {{"template", s->targetTemplate}, {"count", s->count}, {"sprite", s->extraObject}});
    ordered fields = ordered::array();
    for (const auto& f : level.fields) {
        ordered cells = ordered::array();
        for (const auto& c : f.levelSquares)
            cells.push_back(CellJson(c));
        ordered field = {
            {"maxRows", f.maxRows}, {"maxCols", f.maxCols}, {"bombTimer", f.bombTimer}};
        // Written only when they differ from 0 and false, so an ordinary field carries neither
        // key.
        if (f.subLevel != 0) field["subLevel"] = f.subLevel;
        if (f.noRegenLevel) field["noRegenLevel"] = true;
        field["cells"] = std::move(cells);
        fields.push_back(std::move(field));
    }
    return {{"levelNum", level.levelNum},
            {"limitType", LIMITNames.Name(level.limitType)},
            {"limit", level.limit},
            {"colorLimit", level.colorLimit},
            {"star1", level.star1},
            {"star2", level.star2},
            {"star3", level.star3},
            {"enableMarmalade", level.enableMarmalade},
            {"selectedTutorial", level.selectedTutorial},
            {"target", level.target ? level.target->name : std::string{}},
            {"subTargets", subs},
            {"fields", fields}};
}

}  // namespace

std::shared_ptr<LevelData> LevelRecord::FromJson(const json& input, int levelNumber,
                                                 std::vector<LevelProblem>& problems) {
    // Remembers the length of the list, so that problems the caller already had in it do not cause
    // this level to be refused.
    const std::size_t before = problems.size();
    // Accepts a record wrapped in a "levelData" object as well as a bare one. The contains test is
    // required: operator[] on a const object must not be given a missing key.
    const json& record =
        input.is_object() && input.contains("levelData") ? input["levelData"] : input;
    Reader r(record, problems, {});
    if (!record.is_object()) {
        r.Report("not a level record (a JSON object)");
        return nullptr;
    }
    auto level = std::make_shared<LevelData>(levelNumber);
    r.Int("levelNum", level->levelNum);
    // The record's own levelNum takes precedence over the levelNumber argument, so the name is
    // rebuilt after that key is read.
    level->Name = "Level " + std::to_string(level->levelNum);
    r.Enum("limitType", LIMITNames, level->limitType);
    r.Int("limit", level->limit);
    r.Int("colorLimit", level->colorLimit);
    r.Int("star1", level->star1);
    r.Int("star2", level->star2);
    r.Int("star3", level->star3);
    r.Bool("enableMarmalade", level->enableMarmalade);
    r.Int("selectedTutorial", level->selectedTutorial);
    // The target may be a plain name or an object with a "name" key; other keys of that object are
    // ignored. An absent or null key leaves the level without a target.
    if (const json* t = r.Find("target")) {
        TargetContainer target;
        if (t->is_string())
            target.name = t->get<std::string>();
        else if (t->is_object())
            Reader(*t, problems, {}).String("name", target.name);
        else
            r.Report("target is not a kind name");
        level->target = std::move(target);
    }
    if (const json* subs = r.Find("subTargets")) {
        if (!subs->is_array()) r.Report("subTargets is not a list");
        for (const auto& s : subs->is_array() ? *subs : json::array()) {
            auto entry = std::make_shared<SubTargetContainer>();
            Reader sr(s, problems, {});
            if (!s.is_object()) {
                sr.Report("sub-target is not an object");
                continue;
            }
            sr.String("template", entry->targetTemplate);
            sr.Int("count", entry->count);
            sr.String("sprite", entry->extraObject);
            // Both counts start equal, as the record stores only one.
            entry->preCount = entry->count;
            level->subTargetsContainers.push_back(std::move(entry));
        }
    }
    if (const json* fields = r.Find("fields")) {
        if (!fields->is_array()) r.Report("fields is not a list");
        int index = 0;
        for (const auto& f : fields->is_array() ? *fields : json::array()) {
            // The field is added before it is read, even if it turns out to be bad, so `index`
            // matches its place in the list. The reference from back() is used only within this
            // call, before another emplace_back can move the fields.
            level->fields.emplace_back();
            ReadField(f, index++, level->fields.back(), problems);
        }
    }
    // One new problem anywhere is enough to refuse the level, so a partly read one is never
    // returned.
    return problems.size() == before ? level : nullptr;
}

std::shared_ptr<LevelData> LevelRecord::FromText(const std::string& text, int levelNumber,
                                                 std::vector<LevelProblem>& problems) {
    json record;
    try {
        record = json::parse(text);
    } catch (const json::parse_error& e) {
        // e.what() reads "[json.exception.parse_error.101] parse error at line 2, ...".
        std::string what = e.what();
        auto at = what.find("] ");
        problems.push_back(
            {-1, -1, -1, "not JSON: " + (at == std::string::npos ? what : what.substr(at + 2))});
        return nullptr;
    }
    return FromJson(record, levelNumber, problems);
}

// Goes through text because the writer builds ordered_json, a different type from json. The result
// no longer keeps the writing order: json sorts its keys by name.
json LevelRecord::ToJson(const LevelData& level) {
    return json::parse(ToText(level));
}

// dump() without an indent puts the whole record on one line, and the newline ends it.
std::string LevelRecord::ToText(const LevelData& level) {
    return RecordJson(level).dump() + "\n";
}

}  // namespace Toffola::Scripts::Level

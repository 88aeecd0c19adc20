/*
 * Holds one level as a live object together with its history of record texts and its file. Callers
 * change the object through level() and then call Commit, which writes it to text, adds a history
 * step when the text differs, and reads that text back into a new object. Undo and Redo move the
 * index and go through the same reading back. Saving and the dirty test work on the history's
 * current text, so changes not yet committed are not part of either.
 */
#include "editor/LevelDocument.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/LevelChecker.h"
#include "board/LevelRecord.h"

namespace Toffola::Editor {

using Scripts::Level::FieldData;
using Scripts::Level::LevelData;
using Scripts::Level::LevelProblem;
using Scripts::Level::LevelRecord;
using Scripts::Level::SquareTypes;

namespace {

// No value means the file could not be opened; an empty file gives an empty string.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::shared_ptr<LevelData> BlankLevel(int levelNumber) {
    auto level = std::make_shared<LevelData>(levelNumber);
    level->levelNum = levelNumber;
    level->target = Scripts::Level::TargetContainer{};
    level->target->name = "Stars";
    level->fields.push_back(LevelDocument::BlankField(9, 9));
    return level;
}

}  // namespace

LevelDocument::LevelDocument(std::optional<Scripts::Level::TargetEditorScriptable> catalogue)
    : catalogue_(std::move(catalogue)) {
    // Starting from a blank level means level_ is set and history_ has an entry from the outset,
    // which level() and text() rely on.
    NewLevel({}, 1);
}

FieldData LevelDocument::BlankField(int rows, int cols) {
    FieldData field;
    field.maxRows = rows;
    field.maxCols = cols;
    field.levelSquares.assign(static_cast<std::size_t>(rows * cols), {});
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Cells lie row by row: in a field 9 wide, row 2 column 3 is at 2 * 9 + 3 = 21. The
            // position is stored the other way round, column first.
            auto& cell = field.levelSquares[static_cast<std::size_t>(r * cols + c)];
            cell.block = SquareTypes::EmptySquare;
            cell.position = {c, r};
            cell.direction = {0, -1};
            cell.enterSquare = r == 0;
        }
    return field;
}

void LevelDocument::NewLevel(const std::string& path, int levelNumber) {
    path_ = path;
    level_ = BlankLevel(levelNumber);
    history_ = {LevelRecord::ToText(*level_)};
    at_ = 0;
    // Clearing the saved text makes a new level count as unsaved.
    saved_.clear();
    fileUnread_ = false;
    openProblems_.clear();
    Check();
    ++version_;
}

bool LevelDocument::Open(const std::string& path, int levelNumber) {
    // The blank level goes in first, so each failing return below leaves a usable document behind.
    NewLevel(path, levelNumber);
    const auto text = ReadFile(path);
    if (!text) {
        // A new file: nothing there to keep.
        if (!std::filesystem::exists(path)) return true;
        openProblems_.push_back({-1, -1, -1, "the file cannot be read"});
        fileUnread_ = true;
        return false;
    }
    std::vector<LevelProblem> problems;
    auto level = LevelRecord::FromText(*text, levelNumber, problems);
    if (!level) {
        openProblems_ = std::move(problems);
        fileUnread_ = true;
        saved_ = *text;
        return false;
    }
    level_ = std::move(level);
    history_ = {LevelRecord::ToText(*level_)};
    // The history holds the record as written by ToText, while this is the file's own text. A file
    // laid out differently therefore shows as dirty even before an edit.
    saved_ = *text;
    Check();
    ++version_;
    return true;
}

void LevelDocument::Check() {
    problems_.clear();
    Scripts::Level::LevelChecker::Check(*level_, catalogue_ ? &*catalogue_ : nullptr, problems_);
}

// The read-back at the end happens even when the text is unchanged, so the version rises with each
// commit though the history may not grow.
void LevelDocument::Commit() {
    std::string now = LevelRecord::ToText(*level_);
    if (now != history_[at_]) {
        // Steps past the current one are dropped before the new one is added: at step 2 of 0 to 4,
        // steps 3 and 4 go and the new text becomes step 3.
        history_.resize(at_ + 1);
        history_.push_back(std::move(now));
        ++at_;
    }
    // The record read back: what the editor shows is what the file will hold.
    Restore();
}

// Replaces the level object when the text can be read, so references into level() taken before a
// commit, undo or redo must not be used after it. If the text cannot be read, the object in hand
// stays.
void LevelDocument::Restore() {
    std::vector<LevelProblem> problems;
    if (auto level = LevelRecord::FromText(history_[at_], level_->levelNum, problems))
        level_ = std::move(level);
    Check();
    ++version_;
}

bool LevelDocument::Undo() {
    if (!CanUndo()) return false;
    --at_;
    Restore();
    return true;
}

bool LevelDocument::Redo() {
    if (!CanRedo()) return false;
    ++at_;
    Restore();
    return true;
}

LevelDocument::SaveResult LevelDocument::Save(bool confirmed, std::string& why) {
    if (path_.empty()) {
        why = "no file to save to";
        return SaveResult::Failed;
    }
    if (!confirmed && !problems_.empty()) {
        why = "the level checker finds " + std::to_string(problems_.size()) +
              (problems_.size() == 1 ? " problem" : " problems") + ": " +
              problems_.front().Describe();
        return SaveResult::NeedsConfirm;
    }
    if (!confirmed && fileUnread_) {
        why = "the file did not load; saving replaces what it holds";
        return SaveResult::NeedsConfirm;
    }
    // The temporary file lies beside the target, so the rename stays within one directory.
    const std::string temp = path_ + ".saving";
    {
        // The inner block closes the stream before the rename. Flushing first brings out write
        // errors while the old file is still untouched.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text();
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            why = "cannot write " + temp;
            return SaveResult::Failed;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path_, ec);
    if (ec) {
        std::remove(temp.c_str());
        why = "cannot replace " + path_ + ": " + ec.message();
        return SaveResult::Failed;
    }
    saved_ = text();
    fileUnread_ = false;
    why.clear();
    return SaveResult::Saved;
}

void LevelDocument::AddField() {
    level_->fields.push_back(BlankField(9, 9));
    Commit();
}

bool LevelDocument::RemoveField(int index) {
    auto& fields = level_->fields;
    // At least one field has to remain, since the editor shows one at all times.
    if (fields.size() < 2 || index < 0 || index >= static_cast<int>(fields.size())) return false;
    fields.erase(fields.begin() + index);
    Commit();
    return true;
}

void LevelDocument::ResizeField(int index, int rows, int cols) {
    if (index < 0 || index >= static_cast<int>(level_->fields.size()) || rows < 1 || cols < 1)
        return;
    // This reference stays good until the move below; the commit after it replaces the whole
    // level.
    FieldData& old = level_->fields[static_cast<std::size_t>(index)];
    FieldData resized = BlankField(rows, cols);
    resized.bombTimer = old.bombTimer;
    resized.subLevel = old.subLevel;
    resized.noRegenLevel = old.noRegenLevel;
    for (int r = 0; r < std::min(rows, old.maxRows); ++r)
        for (int c = 0; c < std::min(cols, old.maxCols); ++c) {
            auto& cell = *resized.GetCell(r, c);
            cell = *old.GetCell(r, c);
            // A teleport into a cell that is gone would leave the field.
            const auto to = cell.teleportCoordinatesLinked;
            // Only the upper bounds need testing, as an unlinked cell holds (-1, -1) and passes.
            // Shrinking to 7 columns clears a link to column 7 and keeps one to column 6.
            if (to.x >= cols || to.y >= rows) cell.teleportCoordinatesLinked = {-1, -1};
        }
    old = std::move(resized);
    Commit();
}

}  // namespace Toffola::Editor

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/LevelData.h"
#include "board/LevelProblem.h"
#include "board/TargetEditorScriptable.h"

namespace Toffola::Editor {

// The level being edited: its record, what the level checker finds in it after every change,
// the steps undo and redo walk, and the file it is saved to. The history keeps each step as the
// record's text, so undo gives back exactly what was there.
class LevelDocument {
  public:
    enum class SaveResult { Saved, NeedsConfirm, Failed };

    // `catalogue`: the target kinds a level may choose (checked against; none: the known kinds).
    explicit LevelDocument(std::optional<Scripts::Level::TargetEditorScriptable> catalogue);

    // Reads the record at `path` (numbered `levelNumber` when it names none). When it is not a
    // level that can be read, the document holds a blank level, openProblems() says why and the
    // file is left alone until a confirmed save. False then.
    bool Open(const std::string& path, int levelNumber);
    // A blank 9 x 9 level to be saved at `path`.
    void NewLevel(const std::string& path, int levelNumber);

    Scripts::Level::LevelData& level() { return *level_; }
    const Scripts::Level::LevelData& level() const { return *level_; }
    // After each change of level(): checks it again and, when the record changed, makes it a
    // step of the history (dropping the steps undone before it).
    void Commit();
    bool Undo();
    bool Redo();
    bool CanUndo() const { return at_ > 0; }
    bool CanRedo() const { return at_ + 1 < history_.size(); }
    // Grows with every change of the level (a commit, an undo, a redo, an open).
    int version() const { return version_; }

    // The level checker's findings on the level as it is now.
    const std::vector<Scripts::Level::LevelProblem>& problems() const { return problems_; }
    // Why the file could not be read as a level (empty when it was).
    const std::vector<Scripts::Level::LevelProblem>& openProblems() const { return openProblems_; }
    const std::string& path() const { return path_; }
    const std::string& text() const { return history_[at_]; }
    // The level differs from what the file holds.
    bool dirty() const { return text() != saved_; }

    // Writes the record to path() (through a temporary file, so a failed write leaves the old
    // one). A record the checker finds fault with, or one that would replace a file that did
    // not load, is written only when `confirmed`: NeedsConfirm otherwise, with `why`.
    SaveResult Save(bool confirmed, std::string& why);

    // The fields: one more (a blank 9 x 9 after the last), one fewer (never the last one), or
    // a new size (cells inside both sizes kept, new ones plain squares).
    void AddField();
    bool RemoveField(int index);
    void ResizeField(int index, int rows, int cols);

    static Scripts::Level::FieldData BlankField(int rows, int cols);

  private:
    void Restore();
    void Check();

    std::optional<Scripts::Level::TargetEditorScriptable> catalogue_;
    std::shared_ptr<Scripts::Level::LevelData> level_;
    std::vector<std::string> history_;
    std::size_t at_ = 0;
    std::string path_;
    std::string saved_;  // the file's text as last read or written
    bool fileUnread_ = false;
    int version_ = 0;
    std::vector<Scripts::Level::LevelProblem> problems_;
    std::vector<Scripts::Level::LevelProblem> openProblems_;
};

}  // namespace Toffola::Editor

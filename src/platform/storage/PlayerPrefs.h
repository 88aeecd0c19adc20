#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace Toffola::Platform {

// The game's key-value store of integers, floats and strings, kept on the device in the user
// data directory (prefs.json). Changes live in memory until Save (or Flush at quit) writes the
// whole store atomically; the previous good file is kept as prefs.json.bak. A torn or corrupt
// file is reported, moved aside as *.corrupt, and the store starts from the backup (or empty).
// Each key holds one type: a Get of another type returns the default. Main thread only.
class PlayerPrefs {
  public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the store when it changed since it was loaded or last saved. A failed write (a full
    // disk, say) is logged, the stored copy stays as it was and the changes stay pending for the
    // next Save.
    static void Save();
    // Why the last write of the store failed (the system's words, e.g. "No space left on
    // device"); empty when it succeeded or none was tried.
    static const std::string& SaveProblem();
    // Counts the runs of failed writes: it goes up at a failure that follows a good write (or
    // the start), so whoever tells the player shows each run once, not once a save.
    static unsigned SaveProblemRuns();
    // The quit entry: the application calls it when the engine raises quit.
    static void Flush() { Save(); }

    // The directory the store (and the other per-user files) live in: the explicit one when set
    // (--data-dir), else $XDG_DATA_HOME/toffola, else ~/.local/share/toffola.
    static std::filesystem::path DataDirectory();
    // Switches to another directory: unsaved changes are dropped and the store is read from the
    // new place on next use. An empty path returns to the default.
    static void SetDataDirectory(const std::filesystem::path& dir);
    // Drops the in-memory store, unsaved changes included; the next use reads the file again.
    static void Reload();
    // Called inside Save between writing the temporary file and renaming it (tests only).
    static void SetSaveHookForTesting(std::function<void()> hook);
};

}  // namespace Toffola::Platform

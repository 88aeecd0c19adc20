#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace Toffola::Platform {

// Whole-file reads and crash-safe replacement of small files in the data directory, shared by the
// key-value store and the credential vault.
class PlayerPrefsFile {
  public:
    struct WriteOptions {
        // Permission bits of the new file (the temporary file starts at 0600, so the data is
        // never readable by others, not even for a moment).
        mode_t mode = 0600;
        // When set and the target exists, the target is first hard-linked to this path, so the
        // previous good copy survives whatever happens to the new one.
        std::optional<std::filesystem::path> backup;
        // Called after the temporary file is written and synced and before it is renamed over
        // the target; tests use it to kill a writer at that exact point.
        std::function<void()> beforeRename;
    };

    // Writes `bytes` to a new temporary file beside `path` (path.tmp-XXXXXX), syncs it, renames
    // it over `path` and syncs the directory. On failure returns false with the reason in `error`
    // and leaves `path` as it was.
    static bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes,
                                const WriteOptions& options, std::string& error);

    // The whole file; none when it does not exist or cannot be read (`error` says which).
    static std::optional<std::string> ReadAll(const std::filesystem::path& path,
                                              std::string& error);

    // Creates the directory (and its parents) with mode 0700 where it is new.
    static bool EnsureDirectory(const std::filesystem::path& dir, std::string& error);
};

}  // namespace Toffola::Platform

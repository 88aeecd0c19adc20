#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Toffola::Platform {

// The game's packaged files under a Resources folder, looked up by path without extension as the
// game names them ("Levels/Level_1" finds Levels/Level_1.json). The folder is the one set by
// --resources, else the first that exists of: Resources next to the executable,
// ../share/toffola/Resources beside it (the install prefix), the source tree's Resources.
// A missing resource is none to its caller, which logs its own text. Paths that would leave the
// folder (absolute, "..", links pointing out) are refused. Main thread only.
class Resources {
  public:
    static std::optional<std::string> LoadText(const std::string& path);
    // None also for a malformed record, which is logged as an error naming the file, line and
    // column.
    static std::optional<nlohmann::json> LoadJson(const std::string& path);
    static bool Exists(const std::string& path);
    // The resource paths (folder/name, no extension) of the files directly in `folder`, sorted.
    static std::vector<std::string> List(const std::string& folder);
    // The file a resource path names, when it exists inside the folder.
    static std::optional<std::filesystem::path> Find(const std::string& path);

    // --resources DIR; an empty path returns to the search above.
    static void SetRoot(const std::filesystem::path& dir);
    // The folder in use; empty when none was found.
    static std::filesystem::path Root();
    // Where Root() looks, in order: the --resources folder alone when one was set.
    static std::vector<std::filesystem::path> SearchedFolders();
};

}  // namespace Toffola::Platform

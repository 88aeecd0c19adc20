#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Toffola::Scripts::Core {

// The few engine services the level data needs, in one place: the resource store and the log.
class BoardServices {
  public:
    // The JSON resource at `path` ("Levels/Level_1"), or none when missing or not JSON.
    static std::optional<nlohmann::json> LoadJson(const std::string& path);
    // The text of the resource at `path`, or none when missing.
    static std::optional<std::string> LoadText(const std::string& path);
    // The resource paths of the files directly in `folder`, sorted.
    static std::vector<std::string> List(const std::string& folder);
    // The file the resource at `path` is read from, as a message names it.
    static std::string FileOf(const std::string& path);
    static void LogError(const std::string& text);
    static void LogWarning(const std::string& text);
    static void Log(const std::string& text);
};

}  // namespace Toffola::Scripts::Core

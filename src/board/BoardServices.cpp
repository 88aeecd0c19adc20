/*
 * Forwards the level data's resource and log calls to the platform layer, so that code using this
 * class needs no platform header of its own.
 */
#include "board/BoardServices.h"

#include "platform/core/Log.h"
#include "platform/storage/Resources.h"

namespace Toffola::Scripts::Core {

std::optional<nlohmann::json> BoardServices::LoadJson(const std::string& path) {
    return Platform::Resources::LoadJson(path);
}

std::optional<std::string> BoardServices::LoadText(const std::string& path) {
    return Platform::Resources::LoadText(path);
}

std::vector<std::string> BoardServices::List(const std::string& folder) {
    return Platform::Resources::List(folder);
}

// A message must be able to name a file that was not found, so the fallback builds one from the
// path: "Levels/Level_1" becomes "Levels/Level_1.json".
std::string BoardServices::FileOf(const std::string& path) {
    auto file = Platform::Resources::Find(path);
    return file ? file->string() : path + ".json";
}

void BoardServices::LogError(const std::string& text) {
    Platform::Log::Error(text);
}

void BoardServices::LogWarning(const std::string& text) {
    Platform::Log::Warning(text);
}

void BoardServices::Log(const std::string& text) {
    Platform::Log::Info(text);
}

}  // namespace Toffola::Scripts::Core

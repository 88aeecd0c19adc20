#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace Toffola::Testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScreenTempDir {
  public:
    ScreenTempDir() {
        std::random_device seed;
        path_ =
            std::filesystem::temp_directory_path() / ("toffola-window-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~ScreenTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace Toffola::Testing

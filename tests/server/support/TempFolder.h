#pragma once

#include <sodium.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace Toffola::Server::Testing {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
  public:
    TempFolder() {
        if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
        path_ = std::filesystem::temp_directory_path() /
                ("toffola-e2e-" + std::to_string(randombytes_random()) +
                 std::to_string(randombytes_random()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace Toffola::Server::Testing

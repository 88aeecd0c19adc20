#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include <stdlib.h>

namespace Toffola::Platform::Testing {

// A fresh directory under the system's temporary folder, removed with everything in it when the
// object goes away.
class ServiceTempDirectory {
  public:
    explicit ServiceTempDirectory(const std::string& prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
        path_ = pattern;
    }
    ~ServiceTempDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ServiceTempDirectory(const ServiceTempDirectory&) = delete;
    ServiceTempDirectory& operator=(const ServiceTempDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace Toffola::Platform::Testing

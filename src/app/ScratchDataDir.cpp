/*
 * Gives one run a folder of its own under the system's temporary directory and points PlayerPrefs
 * at it for as long as the object lives.
 */
#include "app/ScratchDataDir.h"

#include <atomic>
#include <string>
#include <system_error>

#include <unistd.h>

#include "platform/storage/PlayerPrefs.h"

namespace Toffola::App {

ScratchDataDir::ScratchDataDir() {
    // The process id keeps concurrent runs (and forked workers) apart.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("toffola-sim-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    Platform::PlayerPrefs::SetDataDirectory(path_);
}

ScratchDataDir::~ScratchDataDir() {
    Platform::PlayerPrefs::SetDataDirectory({});
    std::error_code ec;
    // With an error code a failed removal does not throw out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace Toffola::App

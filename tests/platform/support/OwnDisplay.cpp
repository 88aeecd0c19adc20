#include "tests/platform/support/OwnDisplay.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace Toffola::Testing {
namespace {

std::string FindOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const auto candidate = std::filesystem::path(folder) / program;
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

}  // namespace

OwnDisplay::OwnDisplay() {
    const char* shared = std::getenv("DISPLAY");
    if (shared == nullptr || *shared == '\0') return;  // no display at all: window tests skip
    const std::string xvfb = FindOnPath("Xvfb");
    if (xvfb.empty()) return;
    // Xvfb picks a free display itself and writes its number once it accepts connections.
    xvfb_.emplace(std::vector<std::string>{xvfb, "-displayfd", "1", "-screen", "0", "1280x1024x24",
                                           "-nolisten", "tcp"},
                  "/dev/null");
    const auto number = xvfb_->ReadLine(10000);
    if (!number || number->empty()) {
        xvfb_.reset();  // it did not come up: the shared display still serves
        return;
    }
    shared_ = shared;
    name_ = ":" + *number;
    ::setenv("DISPLAY", name_.c_str(), 1);
}

OwnDisplay::~OwnDisplay() {
    if (!xvfb_) return;
    ::setenv("DISPLAY", shared_.c_str(), 1);
    xvfb_.reset();  // stops it, after the last window closed
}

}  // namespace Toffola::Testing

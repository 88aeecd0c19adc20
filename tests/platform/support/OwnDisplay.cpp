#include "tests/platform/support/OwnDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

extern char** environ;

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

// The display number Xvfb writes once it accepts connections, within `boundMs`.
std::string ReadDisplayNumber(int fd, int boundMs) {
    std::string number;
    for (char c; number.empty() || number.back() != '\n';) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, boundMs) <= 0 || ::read(fd, &c, 1) != 1) return {};
        number += c;
    }
    number.pop_back();
    return number;
}

}  // namespace

OwnDisplay::OwnDisplay() {
    const char* shared = std::getenv("DISPLAY");
    if (shared == nullptr || *shared == '\0') return;  // no display at all: window tests skip
    std::string xvfb = FindOnPath("Xvfb");
    if (xvfb.empty()) return;
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> argv{xvfb, "-displayfd",   "1",         "-screen",
                                  "0",  "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> args;
    for (auto& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    const std::string number = pid_ > 0 ? ReadDisplayNumber(out[0], 10000) : std::string{};
    ::close(out[0]);
    if (number.empty()) {
        // Xvfb did not come up: the shared display still serves.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        return;
    }
    shared_ = shared;
    name_ = ":" + number;
    ::setenv("DISPLAY", name_.c_str(), 1);
}

OwnDisplay::~OwnDisplay() {
    if (pid_ <= 0) return;
    ::setenv("DISPLAY", shared_.c_str(), 1);
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

}  // namespace Toffola::Testing

/*
 * Starts a program with posix_spawn, reads its standard output through a pipe and collects its
 * exit status. The constructor sets pid_ only if the spawn succeeds, and the reading and waiting
 * methods work from pid_ and out_. Stop signals and then hands over to WaitExit, which clears pid_
 * once the child is reaped.
 */
#include "tests/server/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Toffola::Server::Testing {

ChildProcess::ChildProcess(std::vector<std::string> argv, const std::string& stderrPath) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (!stderrPath.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    for (auto& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    out_ = out[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !Stop(SIGTERM, 5000)) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
}

// Reads one byte at a time, so nothing past the newline is taken from the pipe and the next call
// starts on the next line. boundMs applies to each wait for a byte.
std::optional<std::string> ChildProcess::ReadLine(int boundMs) {
    std::string line;
    for (;;) {
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, boundMs) <= 0) return std::nullopt;
        char c;
        if (::read(out_, &c, 1) != 1) return std::nullopt;
        if (c == '\n') return line;
        line.push_back(c);
    }
}

std::optional<int> ChildProcess::Stop(int signal, int boundMs) {
    if (pid_ <= 0) return std::nullopt;
    ::kill(pid_, signal);
    return WaitExit(boundMs);
}

std::optional<int> ChildProcess::WaitExit(int boundMs) {
    if (pid_ <= 0) return std::nullopt;
    // A pidfd turns readable when the process exits, which lets poll put a time limit on the wait;
    // waitpid alone has none.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    if (pidfd < 0) return std::nullopt;
    pollfd p{pidfd, POLLIN, 0};
    const int ready = ::poll(&p, 1, boundMs);
    ::close(pidfd);
    int status = 0;
    if (ready <= 0 || ::waitpid(pid_, &status, 0) != pid_) return std::nullopt;
    // The pid may be reused after reaping, so forgetting it keeps later signals from reaching
    // another process.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace Toffola::Server::Testing

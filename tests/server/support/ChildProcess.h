#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Toffola::Server::Testing {

// A program started by a test or a bench run: standard output on a pipe, standard error to a
// file (or inherited when no path is given). Every wait is bounded. Destruction stops what is
// still running: SIGTERM, then SIGKILL after five seconds.
class ChildProcess {
  public:
    ChildProcess(std::vector<std::string> argv, const std::string& stderrPath = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Running() const { return pid_ > 0; }
    int pid() const { return pid_; }
    // The next line of standard output, or none at its end or after boundMs.
    std::optional<std::string> ReadLine(int boundMs);
    // Sends `signal` and waits up to boundMs for the exit; returns the exit status.
    std::optional<int> Stop(int signal, int boundMs);
    // Waits up to boundMs for the exit; the exit status (128 + signal when killed by one).
    std::optional<int> WaitExit(int boundMs);

  private:
    int pid_ = -1;
    int out_ = -1;
};

}  // namespace Toffola::Server::Testing

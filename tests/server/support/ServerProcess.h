#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "protocol/UserRecordLine.h"
#include "tests/server/support/ChildProcess.h"

namespace Toffola::Server::Testing {

// A real toffola-server child process on a free loopback port. Its standard error goes to a
// file the test can read. Every wait is bounded; the process is stopped when this is destroyed.
class ServerProcess {
  public:
    // Starts the program with `args` after "--port PORT" (0: a free one) and waits (bounded) for
    // "listening on".
    explicit ServerProcess(const std::vector<std::string>& args, std::filesystem::path errorLog,
                           std::uint16_t port = 0);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Started() const { return port_ != 0; }
    // Sends `signal` (SIGKILL: no clean stop) and waits (bounded) for the end; the exit status.
    std::optional<int> Stop(int signal);
    std::uint16_t port() const { return port_; }
    int pid() const { return child_.pid(); }
    std::string Url(const std::string& script) const;

    // Runs the program once to its end (bounded); returns its exit status, -1 on a timeout.
    static int Run(const std::vector<std::string>& args, std::string* output = nullptr);

    // A form post through libcurl; the reply body, or "<curl error>" on a transport failure.
    static std::string Post(const std::string& url,
                            const std::map<std::string, std::string>& fields);
    static std::string Get(const std::string& url);

    // The game's requests, signed with the default secret key.
    static std::map<std::string, std::string> SignUpFields(const std::string& name,
                                                           const std::string& password);
    // kt_Register with SignUpFields; the reply body.
    std::string SignUp(const std::string& name, const std::string& password) const;
    // kt_Login; none unless the reply is a record line.
    std::optional<Protocol::UserRecordLine> SignIn(const std::string& name,
                                                   const std::string& password) const;
    // A record save (typ 1) of `who` with that session; the reply body.
    std::string SaveKills(const Protocol::UserRecordLine& who, long long kills,
                          long long deaths = 4) const;

  private:
    ChildProcess child_;
    std::uint16_t port_ = 0;
};

}  // namespace Toffola::Server::Testing

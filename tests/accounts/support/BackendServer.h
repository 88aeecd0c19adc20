#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/UserRecordLine.h"
#include "tests/server/support/ServerProcess.h"

namespace Toffola::Testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A real toffola-server for a group of tests: its own data folder and outbox, a free loopback
// port, and any staff accounts asked for made before it starts. Accounts are made through its
// own sign-up script (active at once, no mail).
class BackendServer {
  public:
    struct Staff {
        std::string name, role, password;
    };
    explicit BackendServer(const std::vector<Staff>& staff = {},
                           const std::vector<std::string>& extraArgs = {});
    bool Started() const { return process_ && process_->Started(); }
    // The base URL ("http://127.0.0.1:PORT/").
    std::string Url() const;
    const std::filesystem::path& outbox() const { return outbox_; }
    // Stops the server (a clean stop) and starts it again on the same port with the same data:
    // the outage a player meets when the server goes away during play.
    void Stop();
    bool Restart();
    // Rotates the session key (the server stopped or running): every session ends.
    bool RotateSessionKey() const;

    std::string Post(const std::string& script,
                     const std::map<std::string, std::string>& fields) const;
    // Makes an active account "name" with nick "name nick"; true on "success".
    bool SignUp(const std::string& name, const std::string& password, const std::string& nick = {},
                const std::string& email = "none") const;
    std::optional<Protocol::UserRecordLine> SignIn(const std::string& name,
                                                   const std::string& password) const;
    // Stores the coins of an account through its own session.
    bool StoreCoins(const Protocol::UserRecordLine& who, int coins) const;
    // The mails in the outbox, oldest first.
    std::vector<std::string> Mails() const;

    static std::string Sign(const std::string& subject);

  private:
    TempFolder folder_;
    std::filesystem::path outbox_;
    std::vector<std::string> args_;
    std::uint16_t port_ = 0;
    std::unique_ptr<Server::Testing::ServerProcess> process_;
};

}  // namespace Toffola::Testing

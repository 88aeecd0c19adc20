#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "protocol/UserRecordLine.h"
#include "server/http/HttpServer.h"
#include "server/scripts/ScriptApplication.h"
#include "tests/server/support/FrontTestClient.h"
#include "tests/server/support/ManualClock.h"

namespace Toffola::Server::Testing {

enum class Backend { Sqlite, Postgres };
std::string BackendName(Backend backend);

// A throw-away PostgreSQL schema in the database of TOFFOLA_TEST_PG, dropped when destroyed.
class PgSchema {
  public:
    // None when TOFFOLA_TEST_PG is not set.
    static std::unique_ptr<PgSchema> Create();
    ~PgSchema();
    // The libpq URL that puts every table of a connection into this schema.
    const std::string& url() const { return url_; }

  private:
    std::string base_;
    std::string name_;
    std::string url_;
};

// The application on a real database (SQLite in a temporary folder, or a fresh PostgreSQL
// schema), with mail going to an outbox folder and the log to a file, driven by a virtual
// clock, behind the real HTTP front on a free loopback port. Requests travel as form posts over
// keep-alive connections; `peer` picks the loopback source address (127.x.y.z) they come from.
class AppTestBed {
  public:
    using Fields = std::map<std::string, std::string>;

    // `databaseUrl` empty: a fresh database of `backend` (Postgres needs TOFFOLA_TEST_PG).
    // `smtpUrl` set: mail goes to that relay instead of the outbox folder.
    explicit AppTestBed(Backend backend, std::string databaseUrl = {}, std::string smtpUrl = {});
    ~AppTestBed();

    static bool Available(Backend backend);

    // Stops the front and the application in the program's order (as on SIGTERM); requests sent
    // meanwhile (from any thread) are answered or fail. Then opens both again on the same
    // database and folder, on a new port.
    void Stop();
    void Reopen();
    // Reopens with settings changed by `adjust`.
    void Configure(const std::function<void(ServerConfig&)>& adjust);

    HttpReply Post(const std::string& script, const Fields& fields,
                   const std::string& peer = "127.0.0.1");
    HttpReply Get(const std::string& target, const std::string& peer = "127.0.0.1");
    std::string Sig(const std::string& subject) const;

    // Sign-up with the client's fields; "success" or an error code.
    std::string SignUp(const std::string& name, const std::string& password,
                       const std::string& nick, bool verifyEmail = false,
                       const std::string& email = "none", int multiEmail = 0,
                       const std::string& peer = "127.0.0.1");
    // Sign-in; none unless the reply is a record line.
    std::optional<Protocol::UserRecordLine> SignIn(const std::string& name,
                                                   const std::string& password);
    // A player account signed in, in one step.
    Protocol::UserRecordLine Player(const std::string& name,
                                    const std::string& password = "secret-pw1");
    // A staff account (as the admin command makes one), signed in.
    Protocol::UserRecordLine Staff(const std::string& name, AccountStatus role,
                                   const std::string& password = "staff-pw1");

    // Adds play time ("typ" 3) to the named account with that session; the reply body.
    std::string AddPlayTime(const std::string& name, const std::string& session,
                            const std::string& seconds);

    std::vector<std::string> OutboxMails() const;
    // Every byte the database keeps: the SQLite files (with the WAL), or for PostgreSQL every
    // row of every table of the schema as text.
    std::string DatabaseText() const;
    std::string LogText() const;
    const std::filesystem::path& folder() const { return folder_; }
    std::string databaseUrl() const { return config_.DatabaseUrl(); }
    std::filesystem::path sessionKeyFile() const { return config_.SessionKeyFile(); }

    ManualClock& clock() { return *clock_; }
    IStorage& storage() { return *app_->parts().storage; }
    ScriptApplication& app() { return *app_; }
    std::uint16_t port() const { return port_; }

  private:
    void Open(std::unique_ptr<ManualClock> clock);
    // Sends one request over an idle connection from `peer` (a new one when none is idle).
    HttpReply Exchange(const std::string& peer, const std::string& request);

    std::filesystem::path folder_;
    std::unique_ptr<PgSchema> schema_;
    ServerConfig config_;
    ManualClock* clock_ = nullptr;  // owned by the application
    long long stoppedAt_ = 0;
    std::ofstream log_;
    std::unique_ptr<ScriptApplication> app_;
    std::unique_ptr<HttpServer> server_;
    std::uint16_t port_ = 0;  // read by senders without a lock: set only while none sends
    std::mutex idleMutex_;
    std::multimap<std::string, std::unique_ptr<FrontTestClient>> idle_;
};

}  // namespace Toffola::Server::Testing

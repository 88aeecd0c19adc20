/*
 * Maps accounts, bans, tickets and login failures to SQL behind the IStorage interface, with
 * engine differences left to the ISqlDatabase object it is given. Ordinary calls borrow a
 * connection from the pool, and changes that must stand or fall together go through InTransaction.
 * Asynchronous record saves can instead go to the SqlWriter, which commits on a connection and
 * thread of its own and reports back through a completion.
 */
#pragma once

#include <functional>
#include <memory>

#include "server/storage/IStorage.h"
#include "server/storage/SqlConnectionPool.h"
#include "server/storage/SqlWriter.h"

namespace Toffola::Server {

// IStorage on any SQL engine behind ISqlDatabase (SQLite, PostgreSQL). Migrates the schema to
// the current version when constructed. Every statement is parametrised.
class SqlStorage : public IStorage {
  public:
    // Takes ownership of the database. An exception from the migration leaves no storage object
    // behind.
    explicit SqlStorage(std::unique_ptr<ISqlDatabase> database);

    static constexpr int kSchemaVersion = 3;

    std::optional<Account> FindByName(const std::string& loginName) override;
    std::optional<Account> FindById(long long id) override;
    CreateResult CreateAccount(Account& account, bool uniqueEmail) override;
    bool DeleteAccount(long long id) override;
    // Takes the hash of the key, as the reset-key methods do: the caller hashes first.
    std::optional<Account> ActivateByVerifyKey(const std::string& keyHash) override;
    bool SaveRecordIfLive(long long id, long long generation, const std::string& loginName,
                          const RecordFields& fields) override;
    // Through the writer thread where the engine batches writes.
    void SaveRecordIfLiveAsync(long long id, long long generation, const std::string& loginName,
                               const RecordFields& fields, SaveDone done) override;
    void Drain() override;
    bool AddPlayTime(long long id, long long seconds) override;
    bool SetNick(long long id, const std::string& nick) override;
    bool SetCoins(long long id, long long coins) override;
    bool SetScore(long long id, long long score) override;
    void TouchLogin(long long id, long long now) override;
    bool SetPassword(long long id, const std::string& passwordHash) override;
    bool SetResetKey(long long id, const std::string& keyHash, long long expires) override;
    // `now` must use the same clock and unit as the `expires` given to SetResetKey.
    bool ConsumeResetKey(long long id, const std::string& keyHash, long long now,
                         const std::string& passwordHash) override;
    std::vector<Account> Ranking(int top) override;
    bool Ban(const BanEntry& entry) override;
    bool LiftBan(long long id) override;
    bool SetStatus(long long id, int status) override;
    std::vector<BanEntry> BanList() override;
    ServerStatistics Statistics(long long recentSince) override;
    long long AddTicket(const Ticket& ticket) override;
    std::optional<Ticket> LatestOpenTicket(TicketKind kind, long long accountId) override;
    bool CloseTicket(TicketKind kind, long long accountId, long long ticketId) override;
    std::vector<Ticket> OpenTickets(TicketKind kind) override;
    bool ReplyTicket(TicketKind kind, long long ticketId, const std::string& reply) override;
    // The only way to read a replay: tickets returned by the other calls come without it.
    std::optional<std::string> TicketReplay(TicketKind kind, long long ticketId) override;
    std::vector<LoginFailures> LoginFailuresSince(long long since) override;
    void StoreLoginFailures(const LoginFailures& failures) override;
    void ForgetServerSecret(const std::string& name) override;
    long long EndAllSessions() override;

  private:
    void Migrate();
    // One statement on a borrowed connection.
    SqlResult Run(std::string_view sql, const std::vector<SqlValue>& params);
    // `body` inside a write transaction; rolled back when it throws or returns false.
    bool InTransaction(const std::function<bool(ISqlConnection&)>& body);
    // The values of a braced list live only until the calling expression ends, so they must not be
    // kept.
    std::optional<Account> FindOne(std::string_view sql, std::initializer_list<SqlValue> params);

    // Members are destroyed in reverse order: the writer's destructor first commits what is queued
    // and runs the completions, while the pool still exists.
    SqlConnectionPool pool_;
    std::unique_ptr<SqlWriter> writer_;  // declared after the pool: stops before it
};

}  // namespace Toffola::Server

#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "server/http/InlineFunction.h"
#include "server/storage/Account.h"
#include "server/storage/BanEntry.h"
#include "server/storage/ServerStatistics.h"
#include "server/storage/Ticket.h"

namespace Toffola::Server {

// Everything the scripts keep. Each call is one transaction: an account is never half-written.
// Calls that change one account return false when it does not exist. Thread-safe. Failures of
// the database itself throw std::runtime_error.
class IStorage {
  public:
    virtual ~IStorage() = default;

    virtual std::optional<Account> FindByName(const std::string& loginName) = 0;
    virtual std::optional<Account> FindById(long long id) = 0;

    enum class CreateResult { Created, NameTaken, EmailTaken };
    // Inserts `account` (its id is set on success). With `uniqueEmail`, an address other than
    // "none" already used by another account is refused.
    virtual CreateResult CreateAccount(Account& account, bool uniqueEmail) = 0;
    virtual bool DeleteAccount(long long id) = 0;
    // Activates the inactive account whose verification key digest is `keyHash`.
    virtual std::optional<Account> ActivateByVerifyKey(const std::string& keyHash) = 0;

    struct RecordFields {
        long long kills, deaths, score, life, checkMessage;
    };
    // The record save, the most frequent write: one statement that stores the fields only while
    // the account with that ID still has that login name and session generation and is not
    // banned (so a revoked session cannot slip in between a check and the write).
    virtual bool SaveRecordIfLive(long long id, long long generation, const std::string& loginName,
                                  const RecordFields& fields) = 0;
    // The same save without waiting for it: `done` gets its result, or the error, once the write
    // has committed, possibly on a storage thread (keep it short). Here: done at once. Move-only;
    // a script's pending reply fits inline.
    using SaveDone = InlineFunction<void(bool saved, const std::exception_ptr& error), 96>;
    virtual void SaveRecordIfLiveAsync(long long id, long long generation,
                                       const std::string& loginName, const RecordFields& fields,
                                       SaveDone done) {
        bool saved = false;
        try {
            saved = SaveRecordIfLive(id, generation, loginName, fields);
        } catch (...) {
            return done(false, std::current_exception());
        }
        done(saved, nullptr);
    }
    // Ends the storage threads' part in the asynchronous calls: every write queued so far commits
    // (or fails) and gets its `done` before this returns; later calls complete on the caller's
    // thread. Called when the server stops.
    virtual void Drain() {}
    virtual bool AddPlayTime(long long id, long long seconds) = 0;
    virtual bool SetNick(long long id, const std::string& nick) = 0;
    virtual bool SetCoins(long long id, long long coins) = 0;
    virtual bool SetScore(long long id, long long score) = 0;
    virtual void TouchLogin(long long id, long long now) = 0;

    // New password hash; raises the session generation and drops any pending reset key.
    virtual bool SetPassword(long long id, const std::string& passwordHash) = 0;
    virtual bool SetResetKey(long long id, const std::string& keyHash, long long expires) = 0;
    // Sets the password only when `keyHash` is the account's pending reset key and it has not
    // expired at `now`; the key is used up.
    virtual bool ConsumeResetKey(long long id, const std::string& keyHash, long long now,
                                 const std::string& passwordHash) = 0;

    // The `top` best accounts by total score, then level, then age; inactive ones left out.
    virtual std::vector<Account> Ranking(int top) = 0;

    // Marks the account banned, revokes its sessions and records the entry (replacing an
    // earlier one).
    virtual bool Ban(const BanEntry& entry) = 0;
    // Back to a normal user; the ban entry goes.
    virtual bool LiftBan(long long id) = 0;
    // A role change; setting Banned also revokes the sessions.
    virtual bool SetStatus(long long id, int status) = 0;
    virtual std::vector<BanEntry> BanList() = 0;
    virtual ServerStatistics Statistics(long long recentSince) = 0;

    virtual long long AddTicket(const Ticket& ticket) = 0;
    // The newest open ticket of that kind from the account.
    virtual std::optional<Ticket> LatestOpenTicket(TicketKind kind, long long accountId) = 0;
    virtual bool CloseTicket(TicketKind kind, long long accountId, long long ticketId) = 0;
    virtual std::vector<Ticket> OpenTickets(TicketKind kind) = 0;
    virtual bool ReplyTicket(TicketKind kind, long long ticketId, const std::string& reply) = 0;
    // The replay kept beside a ticket of that kind, or none.
    virtual std::optional<std::string> TicketReplay(TicketKind kind, long long ticketId) = 0;

    // Failed password checks of one (login name, client address), or of one address when the
    // name is empty, counted from windowStart; a count of 0 is removed. Counts whose window
    // began at `since` or before are removed when the live ones are read.
    struct LoginFailures {
        std::string name, address;
        long long failures, windowStart;
    };
    virtual std::vector<LoginFailures> LoginFailuresSince(long long since) = 0;
    virtual void StoreLoginFailures(const LoginFailures& failures) = 0;

    // Removes a secret an older version kept in the database (the session key lives in a file
    // of its own now).
    virtual void ForgetServerSecret(const std::string& name) = 0;
    // Raises every account's session generation: every session ends. The number of accounts.
    virtual long long EndAllSessions() = 0;
};

}  // namespace Toffola::Server

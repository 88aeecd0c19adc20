/*
 * Keeps accounts, bans, tickets, login failures and server secrets in SQL tables, which the
 * constructor creates or upgrades before anything else runs. Single statements go through Run or
 * FindOne, and changes that must succeed together go through InTransaction; these borrow a pooled
 * connection and discard it after an exception. Record saves can instead be queued on a writer
 * with a connection of its own, where SaveRecords folds a batch into one statement. An account's
 * generation number ties the parts together: raising it makes saves that carry an older number
 * match no row.
 */
#include "server/storage/SqlStorage.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "protocol/kt_DataBaseUtils.h"

namespace Toffola::Server {

using Protocol::kt_DataBaseUtils;

namespace {

// ReadAccount reads these columns by position, from id at 0 to last_login at 22, so a column added
// or moved here must be added or moved there too. The list also serves as the RETURNING clause of
// ActivateByVerifyKey.
constexpr const char* kAccountColumns =
    "id, login_name, nick_name, password_hash, email, active, status, generation, kills, deaths, "
    "score, coins, life, check_message, message, play_time, saved_ip, friends, verify_key, "
    "reset_key, reset_expires, created_at, last_login";

// Text that does not parse as a number counts as 0 and raises no error.
long long Number(const std::string& text) {
    return kt_DataBaseUtils::TryParseInt64(text).value_or(0);
}

Account ReadAccount(const std::vector<std::string>& row) {
    Account a;
    a.id = Number(row[0]);
    a.loginName = row[1];
    a.nickName = row[2];
    a.passwordHash = row[3];
    a.email = row[4];
    a.active = Number(row[5]) != 0;
    a.status = static_cast<int>(Number(row[6]));
    a.generation = Number(row[7]);
    a.kills = Number(row[8]);
    a.deaths = Number(row[9]);
    a.score = Number(row[10]);
    a.coins = Number(row[11]);
    a.life = Number(row[12]);
    a.checkMessage = Number(row[13]);
    a.message = row[14];
    a.playTime = Number(row[15]);
    a.savedIp = row[16];
    a.friends = row[17];
    a.verifyKeyHash = row[18];
    a.resetKeyHash = row[19];
    a.resetExpires = Number(row[20]);
    a.createdAt = Number(row[21]);
    a.lastLogin = Number(row[22]);
    return a;
}

// The text stored in tickets.kind and compared in the ticket queries. ReadTicket is its inverse,
// and there a text other than "bug" reads as Support.
std::string KindName(TicketKind kind) {
    return kind == TicketKind::Bug ? "bug" : "support";
}

// Read by position in ReadTicket, so both must change together. The replay is not among them: it
// has its own table and is fetched by TicketReplay, which keeps ticket lists free of it.
constexpr const char* kTicketColumns =
    "id, kind, account_id, nick, title, content, reply, closed, created_at";

Ticket ReadTicket(const std::vector<std::string>& row) {
    Ticket t;
    t.id = Number(row[0]);
    t.kind = row[1] == "bug" ? TicketKind::Bug : TicketKind::Support;
    t.accountId = Number(row[2]);
    t.user = row[3];
    t.title = row[4];
    t.content = row[5];
    t.reply = row[6];
    t.closed = Number(row[7]) != 0;
    t.createdAt = Number(row[8]);
    return t;
}

// Joins fixed fragments such as column lists and the engine's id column type. Values do not belong
// here; they go in as parameters.
std::string Sql(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (auto part : parts)
        out += part;
    return out;
}

}  // namespace

namespace {
// Declared ahead because the constructor passes it to the writer, while its definition stands
// further down beside the statements it uses.
void SaveRecords(ISqlConnection& db, std::vector<SqlWriter::Write>& batch);
}  // namespace

// Migrate comes first, so if it throws no writer has been made, and no save can be queued before
// the tables exist. Where the database does not batch writes, writer_ stays null and
// SaveRecordIfLiveAsync and Drain test for that.
SqlStorage::SqlStorage(std::unique_ptr<ISqlDatabase> database) : pool_(std::move(database)) {
    Migrate();
    if (pool_.Database().BatchesWrites())
        // The writer opens a connection again only after a failure; the saves, the most frequent
        // requests, are the first to see the database back after an outage: the pool's idle
        // connections from before it go then too.
        writer_ = std::make_unique<SqlWriter>(
            [this] {
                // Opened before the idle ones are dropped: if the database is still out of reach
                // this throws and the pool is left as it was.
                auto connection = pool_.Open();
                pool_.DropIdle();
                return connection;
            },
            1024,
            pool_.Database().UnnestsArrays() ? SqlWriter::RunBatch(SaveRecords)
                                             : SqlWriter::RunBatch());
}

// Brings the schema up to date in one transaction, so a step that fails undoes the earlier ones
// too. A new database has no version row, counts as version 0 and takes every step; one at version
// 2 takes only the last.
void SqlStorage::Migrate() {
    const std::string id = pool_.Database().AutoIdColumn();
    const std::string lock = pool_.Database().MigrationLock();
    InTransaction([&](ISqlConnection& db) {
        // Taken before the version is read. On PostgreSQL the lock lasts until the transaction
        // ends, so a second server starting at the same moment waits here and then reads the
        // version the first one wrote.
        if (!lock.empty()) db.Execute(lock, {});
        db.Execute("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)", {});
        const auto rows = db.Execute("SELECT version FROM schema_version", {}).rows;
        const long long version = rows.empty() ? 0 : Number(rows[0][0]);
        // Thrown before any step has run; InTransaction rolls back and passes the error on, so the
        // newer database is left alone.
        if (version > kSchemaVersion)
            throw std::runtime_error("the database was made by a newer server (schema " +
                                     std::to_string(version) + ")");
        if (version < 1) {
            // The UNIQUE on login_name is what finally stops two accounts with one name.
            // CreateAccount's own lookup cannot see a sign-up that has not committed yet.
            db.Execute(Sql({"CREATE TABLE accounts (id ", id,
                            ", login_name TEXT NOT NULL UNIQUE, nick_name TEXT NOT NULL, "
                            "password_hash TEXT NOT NULL, email TEXT NOT NULL, "
                            "active BIGINT NOT NULL, status BIGINT NOT NULL, "
                            "generation BIGINT NOT NULL, kills BIGINT NOT NULL, "
                            "deaths BIGINT NOT NULL, score BIGINT NOT NULL, "
                            "coins BIGINT NOT NULL, life BIGINT NOT NULL, "
                            "check_message BIGINT NOT NULL, message TEXT NOT NULL, "
                            "play_time BIGINT NOT NULL, saved_ip TEXT NOT NULL, "
                            "friends TEXT NOT NULL, verify_key TEXT NOT NULL, "
                            "reset_key TEXT NOT NULL, reset_expires BIGINT NOT NULL, "
                            "created_at BIGINT NOT NULL, last_login BIGINT NOT NULL)"}),
                       {});
            // These indexes serve the email check in CreateAccount, the key lookup in
            // ActivateByVerifyKey and the sort in Ranking. The last has the same columns and
            // directions as that ORDER BY, so a change to one needs the same change to the other.
            db.Execute("CREATE INDEX accounts_email ON accounts (email)", {});
            db.Execute("CREATE INDEX accounts_verify ON accounts (verify_key)", {});
            db.Execute("CREATE INDEX accounts_rank ON accounts (kills DESC, deaths DESC, id)", {});
            db.Execute(
                "CREATE TABLE bans (account_id BIGINT PRIMARY KEY, login_name TEXT NOT NULL, "
                "reason TEXT NOT NULL, ip TEXT NOT NULL, banned_by TEXT NOT NULL, "
                "acted_by TEXT NOT NULL, created_at BIGINT NOT NULL)",
                {});
            db.Execute(Sql({"CREATE TABLE tickets (id ", id,
                            ", kind TEXT NOT NULL, account_id BIGINT NOT NULL, "
                            "nick TEXT NOT NULL, title TEXT NOT NULL, content TEXT NOT NULL, "
                            "reply TEXT NOT NULL, closed BIGINT NOT NULL, "
                            "created_at BIGINT NOT NULL)"}),
                       {});
            db.Execute("CREATE INDEX tickets_owner ON tickets (kind, account_id, closed)", {});
            db.Execute("CREATE TABLE server_secrets (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
                       {});
        }
        // Databases already at version 2 or above skip this step, so an edit to it would not reach
        // them. A further change to the tables needs a step with a higher number.
        if (version < 2)
            db.Execute(
                "CREATE TABLE login_failures (name TEXT NOT NULL, address TEXT NOT NULL, "
                "failures BIGINT NOT NULL, window_start BIGINT NOT NULL, "
                "PRIMARY KEY (name, address))",
                {});
        if (version < 3)
            db.Execute(
                "CREATE TABLE ticket_replays (ticket_id BIGINT PRIMARY KEY, replay TEXT NOT NULL)",
                {});
        // Deleting before inserting keeps the table at a single row, which is what the read of
        // rows[0][0] above relies on.
        db.Execute("DELETE FROM schema_version", {});
        db.Execute("INSERT INTO schema_version (version) VALUES ($1)",
                   {static_cast<long long>(kSchemaVersion)});
        return true;
    });
}

// One statement outside any transaction, on a borrowed connection. After an exception the
// connection is closed, not pooled, since it may be broken, and the error goes to the caller
// without a retry.
SqlResult SqlStorage::Run(std::string_view sql, const std::vector<SqlValue>& params) {
    auto lease = pool_.Acquire();
    try {
        return lease->Execute(sql, params);
    } catch (...) {
        lease.Discard();
        throw;
    }
}

// Runs body between BeginWrite and Commit. When body returns false its changes are rolled back,
// the connection goes back to the pool and the result is false; an exception also rolls back, but
// closes the connection. The body must work through the connection it is given: a call to Run from
// inside would borrow another one, outside this transaction.
bool SqlStorage::InTransaction(const std::function<bool(ISqlConnection&)>& body) {
    auto lease = pool_.Acquire();
    try {
        lease->BeginWrite();
        if (!body(*lease)) {
            lease->Rollback();
            return false;
        }
        lease->Commit();
        return true;
    } catch (...) {
        // The connection may already be dead, so a failing rollback is swallowed here. The throw
        // below then still passes on the first error, the one that tells what went wrong.
        try {
            lease->Rollback();
        } catch (...) {
        }
        lease.Discard();
        throw;
    }
}

std::optional<Account> SqlStorage::FindOne(std::string_view sql,
                                           std::initializer_list<SqlValue> params) {
    auto lease = pool_.Acquire();
    try {
        // The result belongs to the connection and lasts only until its next call, so the row is
        // turned into an Account while the lease is still held.
        const SqlResult& result = lease->Query(sql, {params.begin(), params.size()});
        if (result.rows.empty()) return std::nullopt;
        return ReadAccount(result.rows.front());
    } catch (...) {
        lease.Discard();
        throw;
    }
}

std::optional<Account> SqlStorage::FindByName(const std::string& loginName) {
    static const std::string sql =
        Sql({"SELECT ", kAccountColumns, " FROM accounts WHERE login_name = $1"});
    return FindOne(sql, {loginName});
}

std::optional<Account> SqlStorage::FindById(long long id) {
    static const std::string sql =
        Sql({"SELECT ", kAccountColumns, " FROM accounts WHERE id = $1"});
    return FindOne(sql, {id});
}

IStorage::CreateResult SqlStorage::CreateAccount(Account& a, bool uniqueEmail) {
    CreateResult result = CreateResult::Created;
    auto insert = [&](ISqlConnection& db) {
        if (!db.Execute("SELECT id FROM accounts WHERE login_name = $1", {a.loginName})
                 .rows.empty()) {
            result = CreateResult::NameTaken;
            return false;
        }
        // The text "none" stands for no email, so many accounts may share it even when emails must
        // be unique.
        if (uniqueEmail && a.email != "none" &&
            !db.Execute("SELECT id FROM accounts WHERE email = $1", {a.email}).rows.empty()) {
            result = CreateResult::EmailTaken;
            return false;
        }
        // There are 22 columns but 19 parameters: reset_key, reset_expires and last_login start
        // from constants, which is why created_at is $19 and not $21.
        const auto rows =
            db.Execute(
                  "INSERT INTO accounts (login_name, nick_name, password_hash, email, active, "
                  "status, generation, kills, deaths, score, coins, life, check_message, "
                  "message, play_time, saved_ip, friends, verify_key, reset_key, reset_expires, "
                  "created_at, last_login) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, "
                  "$11, $12, $13, $14, $15, $16, $17, $18, '', 0, $19, 0) RETURNING id",
                  {a.loginName, a.nickName, a.passwordHash, a.email,
                   static_cast<long long>(a.active ? 1 : 0), static_cast<long long>(a.status),
                   a.generation, a.kills, a.deaths, a.score, a.coins, a.life, a.checkMessage,
                   a.message, a.playTime, a.savedIp, a.friends, a.verifyKeyHash, a.createdAt})
                .rows;
        a.id = Number(rows.at(0).at(0));
        return true;
    };
    try {
        // The returned bool is not needed, as the lambda has already set result to the reason for
        // a refusal. After an error the name is looked up again on another connection: if it
        // exists now the answer is NameTaken, otherwise the error is passed on.
        InTransaction(insert);
    } catch (const std::runtime_error&) {
        // Two sign-ups of one name at once on PostgreSQL: the loser breaks the unique index.
        if (!FindByName(a.loginName)) throw;
        return CreateResult::NameTaken;
    }
    return result;
}

// The tables declare no foreign keys, so the dependent rows are removed by hand. Replays go before
// tickets because their subquery finds them through the ticket rows. If no account has this id the
// result is false and the other deletes are rolled back.
bool SqlStorage::DeleteAccount(long long id) {
    return InTransaction([&](ISqlConnection& db) {
        db.Execute("DELETE FROM bans WHERE account_id = $1", {id});
        db.Execute(
            "DELETE FROM ticket_replays WHERE ticket_id IN "
            "(SELECT id FROM tickets WHERE account_id = $1)",
            {id});
        db.Execute("DELETE FROM tickets WHERE account_id = $1", {id});
        return db.Execute("DELETE FROM accounts WHERE id = $1", {id}).affected > 0;
    });
}

// Finding the account, activating it and clearing its key are one statement, so of two calls with
// the same key only one gets the account. The other matches no row and returns nullopt.
std::optional<Account> SqlStorage::ActivateByVerifyKey(const std::string& keyHash) {
    if (keyHash.empty()) return std::nullopt;
    static const std::string sql =
        Sql({"UPDATE accounts SET active = 1, verify_key = '' WHERE verify_key = $1 AND "
             "active = 0 RETURNING ",
             kAccountColumns});
    return FindOne(sql, {keyHash});
}

namespace {
// The WHERE clause checks the claims while writing, so a ban or password change cannot slip in
// between. For example, a session with generation 4 saves nothing once SetPassword has raised the
// row to 5. Status 3 is the one Ban sets. Coins and play time are not written here; they have
// statements of their own.
constexpr std::string_view kSaveRecord =
    "UPDATE accounts SET kills = $1, deaths = $2, score = $3, life = $4, check_message = $5 "
    "WHERE id = $6 AND generation = $7 AND login_name = $8 AND status <> 3";
constexpr int kSaveParams = 8;  // the last three are the claims: id, generation, login name

// kSaveRecord for many saves in one statement: each parameter is the array of one column.
constexpr std::string_view kSaveRecords =
    "UPDATE accounts AS a SET kills = v.kills, deaths = v.deaths, score = v.score, "
    "life = v.life, check_message = v.check_message FROM unnest($1::bigint[], $2::bigint[], "
    "$3::bigint[], $4::bigint[], $5::bigint[], $6::bigint[], $7::bigint[], $8::text[]) "
    "WITH ORDINALITY AS v(kills, deaths, score, life, check_message, id, generation, "
    "login_name, n) WHERE a.id = v.id AND a.generation = v.generation AND "
    "a.login_name = v.login_name AND a.status <> 3 RETURNING v.n";

// Adds one element to a PostgreSQL array literal; the first call opens the brace and the caller
// closes it. Numbers 5 and 7 give {5,7 so far. Text is put in quotes, with quotes and backslashes
// escaped, so a comma or brace in a login name stays part of the name: a"b becomes "a\"b".
void AppendArrayElement(std::string& array, const SqlValue& value) {
    array += array.empty() ? '{' : ',';
    if (const auto* number = std::get_if<long long>(&value)) {
        array += std::to_string(*number);
        return;
    }
    array += '"';
    for (char c : std::get<std::string>(value)) {
        if (c == '"' || c == '\\') array += '\\';
        array += c;
    }
    array += '"';
}

// The batch's saves, all kSaveRecord, as one kSaveRecords. One row can be joined to one array
// element only, so of several saves with the same claims only the last is sent and the others
// share its result (one after another, the last would have overwritten them with the same
// outcome); saves with other claims for the same account cannot both match its row. The arrays
// go in account order, so that two processes' batches lock rows in one order.
void SaveRecords(ISqlConnection& db, std::vector<SqlWriter::Write>& batch) {
    std::vector<std::size_t> order(batch.size());
    for (std::size_t i = 0; i < batch.size(); ++i) {
        // Compares the address of the text, not its characters, so a save must have been submitted
        // with kSaveRecord itself. The check covers the whole batch before any SQL runs.
        if (batch[i].sql.data() != kSaveRecord.data() || batch[i].params.size() != kSaveParams)
            throw std::logic_error("only record saves run as one statement");
        order[i] = i;
    }
    // Parameters 5 to 7 are the id, generation and login name. The tuple holds references, so
    // comparing copies no strings, and with the id first the sort runs in account order.
    const auto claims = [&](std::size_t i) {
        const auto& p = batch[i].params;
        return std::tie(p[5], p[6], p[7]);
    };
    // The sort must be stable: saves with equal claims keep their batch order, so the last of a
    // run is the newest.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return claims(a) < claims(b); });
    std::vector<std::string> arrays(kSaveParams);
    std::vector<std::size_t> first;  // per array element: where its claims begin in `order`
    // Walks the runs of equal claims. For sorted saves with claims A, A, B, first becomes {0, 2},
    // and the arrays get two elements: the values of save 1 for A and of save 2 for B.
    for (std::size_t k = 0; k < order.size(); ++k) {
        const bool last = k + 1 == order.size() || claims(order[k]) != claims(order[k + 1]);
        if (k == 0 || claims(order[k]) != claims(order[k - 1])) first.push_back(k);
        if (!last) continue;
        for (int c = 0; c < kSaveParams; ++c)
            AppendArrayElement(arrays[c], batch[order[k]].params[c]);
    }
    std::vector<SqlValue> params;
    params.reserve(kSaveParams);
    for (auto& array : arrays)
        params.emplace_back(std::move(array += '}'));
    // Saves whose claims match no live account get no row back, so they must start at 0.
    for (auto& write : batch)
        write.affected = 0;
    // The rows may come back in any order, so each carries n, its place in the arrays counted from
    // 1. With first as {0, 2} and three saves, n = 1 is element 0 and marks positions 0 and 1; n =
    // 2 is element 1, has no successor, and marks from 2 to the end.
    for (const auto& row : db.Execute(kSaveRecords, params).rows) {
        const auto element = static_cast<std::size_t>(Number(row.at(0)) - 1);
        const std::size_t end = element + 1 < first.size() ? first[element + 1] : order.size();
        for (std::size_t k = first.at(element); k < end; ++k)
            batch[order[k]].affected = 1;
    }
}
}  // namespace

// False means that no row matched: the account is gone or banned, or the generation or login name
// is out of date. A database failure throws instead.
bool SqlStorage::SaveRecordIfLive(long long id, long long generation, const std::string& loginName,
                                  const RecordFields& f) {
    return Run(kSaveRecord,
               {f.kills, f.deaths, f.score, f.life, f.checkMessage, id, generation, loginName})
               .affected > 0;
}

void SqlStorage::SaveRecordIfLiveAsync(long long id, long long generation,
                                       const std::string& loginName, const RecordFields& f,
                                       SaveDone done) {
    if (!writer_)
        return IStorage::SaveRecordIfLiveAsync(id, generation, loginName, f, std::move(done));
    // The order of the values is fixed twice: by the parameter numbers in kSaveRecord and by
    // SaveRecords, which takes the claims from the last three.
    writer_->Submit(
        kSaveRecord,
        {f.kills, f.deaths, f.score, f.life, f.checkMessage, id, generation, loginName},
        [done = std::move(done)](long long affected, const std::exception_ptr& error) mutable {
            // Reports success only if a row changed and there was no error. A save refused for
            // stale claims thus gives false with a null error, which tells it apart from a
            // failure.
            done(affected > 0 && !error, error);
        });
}

void SqlStorage::Drain() {
    if (writer_) writer_->Stop();
}

// The sum is made by the database, so two additions at the same time both count. The setters below
// overwrite: the last one wins.
bool SqlStorage::AddPlayTime(long long id, long long seconds) {
    return Run("UPDATE accounts SET play_time = play_time + $1 WHERE id = $2", {seconds, id})
               .affected > 0;
}

bool SqlStorage::SetNick(long long id, const std::string& nick) {
    return Run("UPDATE accounts SET nick_name = $1 WHERE id = $2", {nick, id}).affected > 0;
}

bool SqlStorage::SetCoins(long long id, long long coins) {
    return Run("UPDATE accounts SET coins = $1 WHERE id = $2", {coins, id}).affected > 0;
}

bool SqlStorage::SetScore(long long id, long long score) {
    return Run("UPDATE accounts SET score = $1 WHERE id = $2", {score, id}).affected > 0;
}

void SqlStorage::TouchLogin(long long id, long long now) {
    Run("UPDATE accounts SET last_login = $1 WHERE id = $2", {now, id});
}

// Raising the generation cuts off saves from sessions begun under the old password, and a pending
// reset key is cleared in the same statement.
bool SqlStorage::SetPassword(long long id, const std::string& passwordHash) {
    return Run("UPDATE accounts SET password_hash = $1, generation = generation + 1, "
               "reset_key = '', reset_expires = 0 WHERE id = $2",
               {passwordHash, id})
               .affected > 0;
}

bool SqlStorage::SetResetKey(long long id, const std::string& keyHash, long long expires) {
    return Run("UPDATE accounts SET reset_key = $1, reset_expires = $2 WHERE id = $3",
               {keyHash, expires, id})
               .affected > 0;
}

// Checks the key and uses it up in one statement, so it cannot change the password twice. The
// expiry time itself still counts as valid: with reset_expires at 100, now = 100 passes and 101
// does not.
bool SqlStorage::ConsumeResetKey(long long id, const std::string& keyHash, long long now,
                                 const std::string& passwordHash) {
    if (keyHash.empty()) return false;
    return Run("UPDATE accounts SET password_hash = $1, generation = generation + 1, "
               "reset_key = '', reset_expires = 0 WHERE id = $2 AND reset_key = $3 AND "
               "reset_expires >= $4",
               {passwordHash, id, keyHash, now})
               .affected > 0;
}

// The id as the last sort key gives players with equal kills and deaths a fixed order, so the cut
// at LIMIT does not vary between calls.
std::vector<Account> SqlStorage::Ranking(int top) {
    static const std::string sql =
        Sql({"SELECT ", kAccountColumns,
             " FROM accounts WHERE active = 1 ORDER BY kills DESC, deaths DESC, id LIMIT $1"});
    std::vector<Account> out;
    for (const auto& row : Run(sql, {static_cast<long long>(top)}).rows)
        out.push_back(ReadAccount(row));
    return out;
}

// Sets the status and raises the generation, then replaces any earlier bans row, since account_id
// is the primary key there and a second insert would fail. An unknown account returns false and
// leaves no bans entry.
bool SqlStorage::Ban(const BanEntry& e) {
    return InTransaction([&](ISqlConnection& db) {
        if (db.Execute("UPDATE accounts SET status = 3, generation = generation + 1 WHERE id = $1",
                       {e.accountId})
                .affected == 0)
            return false;
        db.Execute("DELETE FROM bans WHERE account_id = $1", {e.accountId});
        db.Execute(
            "INSERT INTO bans (account_id, login_name, reason, ip, banned_by, acted_by, "
            "created_at) VALUES ($1, $2, $3, $4, $5, $6, $7)",
            {e.accountId, e.user, e.reason, e.ip, e.bannedBy, e.actedBy, e.createdAt});
        return true;
    });
}

// The generation is not lowered again, so sessions from before the ban stay cut off and the player
// needs a new one.
bool SqlStorage::LiftBan(long long id) {
    return InTransaction([&](ISqlConnection& db) {
        if (db.Execute("UPDATE accounts SET status = 0 WHERE id = $1", {id}).affected == 0)
            return false;
        db.Execute("DELETE FROM bans WHERE account_id = $1", {id});
        return true;
    });
}

// Adds 1 to the generation only when the new status is Banned, and 0 otherwise. The bans table is
// not touched here; Ban and LiftBan keep it in step with the status.
bool SqlStorage::SetStatus(long long id, int status) {
    const long long revoke = status == static_cast<int>(AccountStatus::Banned) ? 1 : 0;
    return Run("UPDATE accounts SET status = $1, generation = generation + $2 WHERE id = $3",
               {static_cast<long long>(status), revoke, id})
               .affected > 0;
}

std::vector<BanEntry> SqlStorage::BanList() {
    std::vector<BanEntry> out;
    for (const auto& row : Run("SELECT account_id, login_name, reason, ip, banned_by, acted_by, "
                               "created_at FROM bans ORDER BY created_at, account_id",
                               {})
                               .rows)
        out.push_back({Number(row[0]), row[1], row[2], row[3], row[4], row[5], Number(row[6])});
    return out;
}

// An aggregate without GROUP BY gives one row even for an empty table, so rows.at(0) holds. SUM
// over no rows is NULL, which COALESCE turns into 0.
ServerStatistics SqlStorage::Statistics(long long recentSince) {
    const auto rows =
        Run("SELECT COUNT(*), COALESCE(SUM(CASE WHEN last_login >= $1 THEN 1 ELSE 0 END), 0), "
            "COALESCE(SUM(CASE WHEN status = 3 THEN 1 ELSE 0 END), 0), "
            "COALESCE(SUM(play_time), 0) FROM accounts",
            {recentSince})
            .rows;
    const auto& row = rows.at(0);
    return {Number(row[0]), Number(row[1]), Number(row[2]), Number(row[3])};
}

// The ticket and its replay are stored together or not at all. The replay row needs the id that
// RETURNING has just given, and a ticket without a replay gets no row there.
long long SqlStorage::AddTicket(const Ticket& t) {
    long long id = 0;
    InTransaction([&](ISqlConnection& db) {
        const auto rows =
            db.Execute(
                  "INSERT INTO tickets (kind, account_id, nick, title, content, reply, "
                  "closed, created_at) VALUES ($1, $2, $3, $4, $5, '', 0, $6) RETURNING id",
                  {KindName(t.kind), t.accountId, t.user, t.title, t.content, t.createdAt})
                .rows;
        id = Number(rows.at(0).at(0));
        if (!t.replay.empty())
            db.Execute("INSERT INTO ticket_replays (ticket_id, replay) VALUES ($1, $2)",
                       {id, t.replay});
        return true;
    });
    return id;
}

// The join makes the kind count too: a ticket id of the other kind gives nullopt, just like a
// ticket without a replay.
std::optional<std::string> SqlStorage::TicketReplay(TicketKind kind, long long ticketId) {
    const auto rows = Run("SELECT r.replay FROM ticket_replays r JOIN tickets t ON t.id = "
                          "r.ticket_id WHERE r.ticket_id = $1 AND t.kind = $2",
                          {ticketId, KindName(kind)})
                          .rows;
    if (rows.empty()) return std::nullopt;
    return rows.front().at(0);
}

std::optional<Ticket> SqlStorage::LatestOpenTicket(TicketKind kind, long long accountId) {
    static const std::string sql =
        Sql({"SELECT ", kTicketColumns,
             " FROM tickets WHERE kind = $1 AND account_id = $2 AND closed = 0 "
             "ORDER BY id DESC LIMIT 1"});
    const auto rows = Run(sql, {KindName(kind), accountId}).rows;
    if (rows.empty()) return std::nullopt;
    return ReadTicket(rows.front());
}

// The owner and kind must match as well as the id, and a ticket already closed matches no row, so
// a second call returns false.
bool SqlStorage::CloseTicket(TicketKind kind, long long accountId, long long ticketId) {
    return Run("UPDATE tickets SET closed = 1 WHERE id = $1 AND kind = $2 AND account_id = $3 "
               "AND closed = 0",
               {ticketId, KindName(kind), accountId})
               .affected > 0;
}

std::vector<Ticket> SqlStorage::OpenTickets(TicketKind kind) {
    static const std::string sql = Sql(
        {"SELECT ", kTicketColumns, " FROM tickets WHERE kind = $1 AND closed = 0 ORDER BY id"});
    std::vector<Ticket> out;
    for (const auto& row : Run(sql, {KindName(kind)}).rows)
        out.push_back(ReadTicket(row));
    return out;
}

// Overwrites any earlier reply and leaves the ticket open. A closed ticket is not changed and
// gives false.
bool SqlStorage::ReplyTicket(TicketKind kind, long long ticketId, const std::string& reply) {
    return Run("UPDATE tickets SET reply = $1 WHERE id = $2 AND kind = $3 AND closed = 0",
               {reply, ticketId, KindName(kind)})
               .affected > 0;
}

// Deletes the windows that have run out before reading the rest. The two conditions meet without a
// gap: with since at 500, a window begun at 500 is deleted and one begun at 501 is returned.
std::vector<IStorage::LoginFailures> SqlStorage::LoginFailuresSince(long long since) {
    Run("DELETE FROM login_failures WHERE window_start <= $1", {since});
    std::vector<LoginFailures> out;
    for (const auto& row : Run("SELECT name, address, failures, window_start FROM login_failures "
                               "WHERE window_start > $1",
                               {since})
                               .rows)
        out.push_back({row[0], row[1], Number(row[2]), Number(row[3])});
    return out;
}

// Stores the count as given and does not add to it: a row holding 3 becomes 4 when f.failures is
// 4. A count of zero or less removes the row. ON CONFLICT relies on the primary key over name and
// address.
void SqlStorage::StoreLoginFailures(const LoginFailures& f) {
    if (f.failures <= 0) {
        Run("DELETE FROM login_failures WHERE name = $1 AND address = $2", {f.name, f.address});
        return;
    }
    Run("INSERT INTO login_failures (name, address, failures, window_start) VALUES ($1, $2, $3, "
        "$4) ON CONFLICT (name, address) DO UPDATE SET failures = excluded.failures, "
        "window_start = excluded.window_start",
        {f.name, f.address, f.failures, f.windowStart});
}

void SqlStorage::ForgetServerSecret(const std::string& name) {
    Run("DELETE FROM server_secrets WHERE name = $1", {name});
}

// Without a WHERE clause this reaches every account, banned and inactive ones too, so the returned
// number is the count of accounts and not of open sessions.
long long SqlStorage::EndAllSessions() {
    return Run("UPDATE accounts SET generation = generation + 1", {}).affected;
}

}  // namespace Toffola::Server

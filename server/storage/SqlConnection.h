#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Toffola::Server {

// A value bound to a statement parameter. Every outside value reaches SQL only this way.
using SqlValue = std::variant<long long, std::string>;

struct SqlResult {
    std::vector<std::vector<std::string>> rows;  // every column as text; NULL reads as ""
    long long affected = 0;                      // rows changed by an INSERT, UPDATE or DELETE
};

// One connection to a database. Statements use $1, $2, ... for their parameters. Not
// thread-safe: a connection is used by one thread at a time (see SqlConnectionPool).
// Failures throw std::runtime_error.
class ISqlConnection {
  public:
    virtual ~ISqlConnection() = default;
    virtual SqlResult Execute(std::string_view sql, const std::vector<SqlValue>& params) = 0;
    // The same, into a result the connection keeps: valid until its next call. Where the engine
    // allows, its rows and texts are reused, so a frequent lookup allocates nothing for them.
    virtual const SqlResult& Query(std::string_view sql, std::span<const SqlValue> params) {
        kept_ = Execute(sql, std::vector<SqlValue>(params.begin(), params.end()));
        return kept_;
    }
    // A transaction that will write: takes the write lock up front where the engine has one,
    // so two writers never deadlock upgrading a read lock.
    virtual void BeginWrite() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // True where a failed statement spoils the whole open transaction (PostgreSQL), false where
    // the engine undoes that statement alone (SQLite).
    virtual bool FailureSpoilsTransaction() const { return false; }

  protected:
    SqlResult kept_;  // what Query returned last
};

}  // namespace Toffola::Server

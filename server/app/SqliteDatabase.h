#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "server/app/ISqlDatabase.h"

namespace Toffola::Server {

// One SQLite file in WAL mode. Each connection caches its prepared statements; readers run side
// by side. Writers of this process never meet SQLite's busy back-off (which sleeps for
// milliseconds): explicit transactions take turns on an in-process lock, and single write
// statements from many threads are committed together in one transaction (group commit) whose
// commit every caller waits for, so a reply still follows its durable write. A busy timeout
// covers other processes on the same file. Checkpoints (copying the WAL into the database file,
// with its fsync) run on a background thread, never inside a request.
class SqliteDatabase : public ISqlDatabase {
  public:
    // `synchronous` is "NORMAL" (a killed process loses no commit) or "FULL" (power loss).
    SqliteDatabase(std::filesystem::path file, std::string synchronous);
    ~SqliteDatabase() override;

    std::unique_ptr<ISqlConnection> Connect() override;
    std::string AutoIdColumn() const override { return "INTEGER PRIMARY KEY"; }
    std::string MigrationLock() const override { return {}; }

    struct Writers;  // the write lock and the group-commit queue, shared by the connections

  private:
    std::filesystem::path file_;
    std::string synchronous_;
    std::shared_ptr<Writers> writers_;
    struct Checkpointer;
    std::unique_ptr<Checkpointer> checkpointer_;
};

}  // namespace Toffola::Server

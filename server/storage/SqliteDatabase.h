#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "server/storage/ISqlDatabase.h"

namespace Toffola::Server {

// One SQLite file in WAL mode. Each connection caches its prepared statements; readers run side
// by side. Writers of this process never meet SQLite's busy back-off (which sleeps for
// milliseconds): explicit transactions take turns on an in-process lock, and single write
// statements from many threads are committed together in one transaction (group commit) whose
// commit every caller waits for, so a reply still follows its durable write. A busy timeout
// covers other processes on the same file. Checkpoints (copying the WAL into the database file,
// with its fsync) run on a background thread, never inside a request. The record save, the one
// write that comes in thousands a second, does not wait in a worker thread at all: it goes to the
// SqlWriter of SqlStorage (BatchesWrites), whose connection takes the same in-process lock.
//
// With synchronous=NORMAL a COMMIT has written its frames into the WAL file (write(2), no fsync)
// before it returns: they sit in the kernel's page cache, which outlives a killed or crashed
// server process, and the next open replays them. Only an operating-system crash or power loss
// can drop the last commits (never corrupt the file); FULL, which fsyncs every commit, is the
// setting for that.
class SqliteDatabase : public ISqlDatabase {
  public:
    // `synchronous` is "NORMAL" (a killed process loses no commit) or "FULL" (power loss).
    SqliteDatabase(std::filesystem::path file, std::string synchronous);
    ~SqliteDatabase() override;

    std::unique_ptr<ISqlConnection> Connect() override;
    std::string AutoIdColumn() const override { return "INTEGER PRIMARY KEY"; }
    std::string MigrationLock() const override { return {}; }
    bool BatchesWrites() const override { return true; }

    struct Writers;  // the write lock and the group-commit queue, shared by the connections

  private:
    std::filesystem::path file_;
    std::string synchronous_;
    std::shared_ptr<Writers> writers_;
    struct Checkpointer;
    std::unique_ptr<Checkpointer> checkpointer_;
};

}  // namespace Toffola::Server

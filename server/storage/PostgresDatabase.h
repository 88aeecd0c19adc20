#pragma once

#include <string>

#include "server/storage/ISqlDatabase.h"

namespace Toffola::Server {

// A PostgreSQL database reached by a libpq connection URL ("postgresql://user@host/db").
// Several server processes may share it.
class PostgresDatabase : public ISqlDatabase {
  public:
    explicit PostgresDatabase(std::string url);

    std::unique_ptr<ISqlConnection> Connect() override;
    std::string AutoIdColumn() const override { return "BIGSERIAL PRIMARY KEY"; }
    std::string MigrationLock() const override { return "SELECT pg_advisory_xact_lock(7100731)"; }
    // Record saves go to one writer connection, a batch to a transaction (and to one statement:
    // a round trip per save would bound a process to a few thousand saves a second).
    bool BatchesWrites() const override { return true; }
    bool UnnestsArrays() const override { return true; }

  private:
    std::string url_;
};

}  // namespace Toffola::Server

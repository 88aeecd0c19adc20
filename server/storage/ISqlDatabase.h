#pragma once

#include <memory>
#include <string>

#include "server/storage/SqlConnection.h"

namespace Toffola::Server {

// A database engine: opens connections and knows the few spots where the engines' SQL differs.
class ISqlDatabase {
  public:
    virtual ~ISqlDatabase() = default;
    virtual std::unique_ptr<ISqlConnection> Connect() = 0;
    // Column type of an auto-numbered primary key.
    virtual std::string AutoIdColumn() const = 0;
    // Statement run inside the migration transaction so that two server processes starting at
    // once migrate one after the other; empty when the write transaction already serialises.
    virtual std::string MigrationLock() const = 0;
    // True when single write statements are best committed many to a transaction by one writer
    // (an engine with one write lock per file); false where writers run side by side.
    virtual bool BatchesWrites() const { return false; }
    // True when a statement can take an array bound as text ('{1,2}', '{"a"}') and unnest it,
    // so that one statement does the work of a batch of single writes.
    virtual bool UnnestsArrays() const { return false; }
};

}  // namespace Toffola::Server

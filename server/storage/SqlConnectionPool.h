#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "server/storage/ISqlDatabase.h"

namespace Toffola::Server {

// Connections shared by the worker threads: a thread borrows one for a call and gives it back.
// A new connection is opened when none is idle, so the pool grows to the number of threads that
// use it at once. Thread-safe.
class SqlConnectionPool {
  public:
    explicit SqlConnectionPool(std::unique_ptr<ISqlDatabase> database);

    class Lease {
      public:
        Lease(SqlConnectionPool& pool, std::unique_ptr<ISqlConnection> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        Lease(Lease&&) = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        ISqlConnection* operator->() const { return connection_.get(); }
        ISqlConnection& operator*() const { return *connection_; }
        // A connection that failed mid-transaction is closed instead of reused.
        void Discard() { connection_.reset(); }

      private:
        SqlConnectionPool* pool_;
        std::unique_ptr<ISqlConnection> connection_;
    };

    Lease Acquire();
    // Closes the idle connections: after the database was out of reach, they may all be dead
    // (a connection learns that only when it is next used, which would fail that request).
    void DropIdle();
    // A connection of one's own, outside the pool.
    std::unique_ptr<ISqlConnection> Open() { return database_->Connect(); }
    const ISqlDatabase& Database() const { return *database_; }

  private:
    std::unique_ptr<ISqlDatabase> database_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<ISqlConnection>> idle_;
};

}  // namespace Toffola::Server

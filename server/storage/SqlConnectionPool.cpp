/*
 * Hands out the connection returned last, or opens one, and takes it back when its Lease is
 * destroyed.
 */
#include "server/storage/SqlConnectionPool.h"

namespace Toffola::Server {

SqlConnectionPool::SqlConnectionPool(std::unique_ptr<ISqlDatabase> database)
    : database_(std::move(database)) {}

SqlConnectionPool::Lease::~Lease() {
    if (!connection_) return;
    std::lock_guard lock(pool_->mutex_);
    pool_->idle_.push_back(std::move(connection_));
}

void SqlConnectionPool::DropIdle() {
    // Declared before the lock and so destroyed after it: the connections close with the mutex
    // already free.
    std::vector<std::unique_ptr<ISqlConnection>> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(idle_);
}

SqlConnectionPool::Lease SqlConnectionPool::Acquire() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    // Connecting can be slow, so it waits until the lock's scope has ended.
    return Lease(*this, database_->Connect());
}

}  // namespace Toffola::Server

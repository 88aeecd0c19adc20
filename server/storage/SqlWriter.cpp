#include "server/storage/SqlWriter.h"

#include <algorithm>
#include <chrono>
#include <iterator>

namespace Toffola::Server {

namespace {
// How long the writer looks for more work before it sleeps: a few arrival gaps at the rates
// where latency matters, and a small cost in CPU when saves are rare.
constexpr std::chrono::microseconds kSpinTime{250};
}  // namespace

SqlWriter::SqlWriter(Connect connect, std::size_t maxBatch, RunBatch runBatch)
    : connect_(std::move(connect)),
      runBatch_(std::move(runBatch)),
      connection_(connect_()),
      maxBatch_(std::max<std::size_t>(1, maxBatch)) {
    queue_.reserve(maxBatch_);
    thread_ = std::thread([this] { Loop(); });
}

SqlWriter::~SqlWriter() {
    Stop();
}

void SqlWriter::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    std::lock_guard after(afterStop_);
    if (thread_.joinable()) thread_.join();
}

void SqlWriter::Submit(std::string_view sql, std::vector<SqlValue> params, Done done) {
    bool queued = false, sleeping = false;
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            queue_.push_back({sql, std::move(params), std::move(done)});
            queued_.store(true, std::memory_order_release);
            queued = true;
            sleeping = sleeping_;
        }
    }
    if (!queued) {
        // Once the thread has committed what it had, the connection is free for this one.
        std::vector<Write> one;
        one.push_back({sql, std::move(params), std::move(done)});
        {
            std::lock_guard after(afterStop_);
            if (thread_.joinable()) thread_.join();
            Commit(one);
        }
        Complete(one);
        return;
    }
    // While the writer commits or spins, arrivals just queue up: no wake-up call.
    if (sleeping) wake_.notify_one();
}

void SqlWriter::Loop() {
    std::vector<Write> batch;
    batch.reserve(maxBatch_);
    std::unique_lock lock(mutex_);
    for (;;) {
        if (queue_.empty() && !stopping_) {
            // Saves come in streams: look again for a moment before sleeping, since being woken
            // costs a futex call here and a trip through the scheduler (which on a busy machine
            // is what the slowest replies wait for).
            lock.unlock();
            const auto until = std::chrono::steady_clock::now() + kSpinTime;
            while (!queued_.load(std::memory_order_acquire) &&
                   std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            lock.lock();
            sleeping_ = true;
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            sleeping_ = false;
        }
        if (queue_.empty()) return;  // stopping, and everything is committed
        if (queue_.size() <= maxBatch_) {
            batch.swap(queue_);
        } else {
            std::move(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(maxBatch_),
                      std::back_inserter(batch));
            queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(maxBatch_));
        }
        queued_.store(!queue_.empty(), std::memory_order_relaxed);
        lock.unlock();
        Commit(batch);
        Complete(batch);
        batch.clear();
        lock.lock();
    }
}

void SqlWriter::Complete(std::vector<Write>& batch) {
    for (auto& write : batch) {
        try {
            write.done(write.affected, write.error);
        } catch (...) {
            // A completion that fails must not take the writer (and every later save) down.
        }
    }
}

bool SqlWriter::Begin(std::vector<Write>& batch) {
    try {
        if (!connection_) connection_ = connect_();
        connection_->BeginWrite();
        return true;
    } catch (...) {
        for (auto& write : batch)
            if (!write.error) write.error = std::current_exception();
        connection_.reset();
        return false;
    }
}

void SqlWriter::Abandon() {
    try {
        connection_->Rollback();
    } catch (...) {
        connection_.reset();  // the next transaction starts on a fresh connection
    }
}

void SqlWriter::Finish(std::vector<Write>& batch) {
    try {
        connection_->Commit();
    } catch (...) {
        const auto error = std::current_exception();
        for (auto& write : batch)
            write.error = error;
        Abandon();
        connection_.reset();
    }
}

void SqlWriter::Commit(std::vector<Write>& batch) {
    if (!runBatch_ || batch.size() < 2) return CommitEach(batch);
    try {
        // One statement is a transaction of its own: no BEGIN and COMMIT round trips.
        if (!connection_) connection_ = connect_();
        runBatch_(*connection_, batch);
    } catch (...) {
        // Nothing of it stays; statement by statement, each save gets its own answer.
        for (auto& write : batch)
            write.affected = 0;
        CommitEach(batch);
    }
}

void SqlWriter::CommitEach(std::vector<Write>& batch) {
    // Each pass either commits or leaves out one more failed statement: it ends.
    for (;;) {
        if (!Begin(batch)) return;
        const bool spoils = connection_->FailureSpoilsTransaction();
        bool spoiled = false;
        for (auto& write : batch) {
            if (write.error) continue;
            try {
                write.affected = connection_->Execute(write.sql, write.params).affected;
            } catch (...) {
                write.error = std::current_exception();
                if ((spoiled = spoils)) break;
            }
        }
        if (!spoiled) return Finish(batch);
        Abandon();
    }
}

}  // namespace Toffola::Server

/*
 * Runs jobs on a fixed set of threads, with a limit on the queue and on the jobs of one address.
 * TrySubmit counts and queues a job, Loop runs it outside the lock, and Finished lowers the count,
 * so running jobs count against the address too.
 */
#include "server/auth/HashPool.h"

#include <algorithm>

namespace Toffola::Server {

HashPool::HashPool(const Limits& limits) : limits_(limits) {
    const unsigned count = std::max(1u, limits_.threads);
    for (unsigned i = 0; i < count; ++i)
        threads_.emplace_back([this] { Loop(); });
}

HashPool::~HashPool() {
    Stop();
}

bool HashPool::TrySubmit(const std::string& address, std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            auto& mine = perAddress_[address];
            if (waiting_.size() >= limits_.maxWaiting || mine >= limits_.maxPerAddress) {
                // The lookup above creates a zero count for a new address; removing it keeps
                // refused addresses from piling up in the map.
                if (mine == 0) perAddress_.erase(address);
                return false;
            }
            ++mine;
            waiting_.push_back({address, std::move(job)});
            wake_.notify_one();
            return true;
        }
    }
    // After Stop, the job runs on the caller's own thread and outside the lock, so its exceptions
    // reach the caller.
    job();
    return true;
}

void HashPool::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Lets concurrent calls join in turn; the later one finds the threads no longer joinable.
    std::lock_guard joining(joining_);
    for (auto& thread : threads_)
        if (thread.joinable()) thread.join();
}

void HashPool::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;  // stopping, and every queued job has run
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        lock.unlock();
        try {
            job.run();
        } catch (...) {
            // A job answers its own failures; one that throws must not end the thread.
        }
        job.run = nullptr;  // what it holds (the reply) goes before the next job starts
        lock.lock();
        Finished(job.address);
    }
}

void HashPool::Finished(const std::string& address) {
    const auto found = perAddress_.find(address);
    // Dropping a count that reaches zero keeps the map to addresses with jobs waiting or running.
    if (found != perAddress_.end() && --found->second == 0) perAddress_.erase(found);
}

}  // namespace Toffola::Server

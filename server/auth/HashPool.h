#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Toffola::Server {

// Threads of their own for password hashes and the work that follows each one, so that an HTTP
// worker never waits for a hash and no other request's latency depends on how many are queued.
// The queue is bounded, in total and per client address: a job that does not fit is refused at
// once (the caller answers "busy"), so a flood from one address cannot fill it for everybody.
// The threads keep the normal scheduling priority: the work after a hash writes to the database,
// and a thread holding the write lock must not be the one left waiting for a core.
// Thread-safe.
class HashPool {
  public:
    struct Limits {
        unsigned threads = 2;
        std::size_t maxWaiting = 64;     // jobs not yet started, over all addresses
        std::size_t maxPerAddress = 16;  // jobs of one address, started or not
    };

    explicit HashPool(const Limits& limits);
    // Stops (see Stop).
    ~HashPool();
    HashPool(const HashPool&) = delete;
    HashPool& operator=(const HashPool&) = delete;

    // Queues `job` for `address`; false when it does not fit (nothing is queued then). After
    // Stop the job runs on the caller's thread before TrySubmit returns true.
    bool TrySubmit(const std::string& address, std::function<void()> job);
    // Takes no more jobs for the threads, runs every queued one, then ends the threads.
    // Thread-safe; later calls return at once.
    void Stop();

  private:
    struct Job {
        std::string address;
        std::function<void()> run;
    };
    void Loop();
    void Finished(const std::string& address);

    const Limits limits_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> waiting_;
    std::unordered_map<std::string, std::size_t> perAddress_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
    std::mutex joining_;
};

}  // namespace Toffola::Server

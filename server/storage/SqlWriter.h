#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "server/http/InlineFunction.h"
#include "server/storage/SqlConnection.h"

namespace Toffola::Server {

// Commits queued single-statement writes from one thread of its own, as many as are waiting in
// one transaction (group commit): the engine's per-commit cost (the WAL append, the lock, the
// journal bookkeeping) is paid once per batch instead of once per write, and no caller's thread
// waits meanwhile. A statement's completion runs only after the COMMIT that made it durable, so
// a reply never runs ahead of its write. A failing statement fails alone (on an engine where it
// spoils the transaction, the transaction is rolled back and the others run again without it); a
// failed COMMIT fails the whole batch. This is storage plumbing: it runs beside the HTTP worker
// threads.
class SqlWriter {
  public:
    // The statement's result (rows it changed), or the error. Move-only; a storage call's own
    // completion fits inline.
    using Done = InlineFunction<void(long long affected, const std::exception_ptr& error), 112>;

    struct Write {
        std::string_view sql;
        std::vector<SqlValue> params;
        Done done;
        long long affected = 0;
        std::exception_ptr error;
    };
    // Runs a whole batch (more than one write) as one statement, outside any transaction (the
    // statement is one), setting each write's `affected`. When it throws, nothing of it was
    // kept, and the batch runs statement by statement in a transaction.
    using RunBatch = std::function<void(ISqlConnection&, std::vector<Write>&)>;

    using Connect = std::function<std::unique_ptr<ISqlConnection>()>;
    // The writer thread opens its own connection with `connect` (again after a failed COMMIT,
    // which can leave a connection in an unknown state); `maxBatch` bounds a transaction.
    explicit SqlWriter(Connect connect, std::size_t maxBatch = 1024, RunBatch runBatch = {});
    // Stops (see Stop).
    ~SqlWriter();
    SqlWriter(const SqlWriter&) = delete;
    SqlWriter& operator=(const SqlWriter&) = delete;

    // Queues one write statement. `sql` must outlive the call's completion (a literal); `done`
    // runs on the writer thread and must be short. After Stop the statement commits on the
    // caller's thread instead (on the writer's connection, one at a time), and `done` runs there
    // before Submit returns.
    void Submit(std::string_view sql, std::vector<SqlValue> params, Done done);
    // Takes no more work for the thread: commits everything queued, runs its completions, then
    // ends the thread. Thread-safe; later calls return at once.
    void Stop();

  private:
    void Loop();
    void Commit(std::vector<Write>& batch);
    void CommitEach(std::vector<Write>& batch);
    // Opens the transaction; false, with every write not yet failed failing, when it cannot.
    bool Begin(std::vector<Write>& batch);
    // Commits; a failed COMMIT fails every write of the batch.
    void Finish(std::vector<Write>& batch);
    void Abandon();
    static void Complete(std::vector<Write>& batch);

    Connect connect_;
    RunBatch runBatch_;
    std::unique_ptr<ISqlConnection> connection_;
    const std::size_t maxBatch_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Write> queue_;         // swapped with the writer's batch: both keep their capacity
    std::atomic<bool> queued_{false};  // queue_ is not empty: read without the lock while spinning
    bool sleeping_ = false;            // the writer waits on wake_ and must be notified
    bool stopping_ = false;
    std::thread thread_;
    // Held to end the thread and, once it has ended, by the caller that writes on its connection.
    std::mutex afterStop_;
};

}  // namespace Toffola::Server

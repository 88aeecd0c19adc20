/*
 * Tests the batching, failure and stop behaviour of SqlWriter against a fake connection that keeps
 * a journal instead of a database. The usual course is to hold the writer inside a COMMIT, queue
 * more writes behind it, release it, and wait on the futures before looking at the journal. The
 * journal's mutex and condition variable are shared by the test thread and whichever thread runs
 * the connection. It belongs to the fixture, so it outlives the connections and shows what
 * happened across several of them.
 */
#include "server/storage/SqlWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Toffola::Server {
namespace {

// Records what the writer does with its connection. A test can hold the writer inside a COMMIT
// (so that later submissions pile up), make a statement or a COMMIT fail.
struct Journal {
    // Guards the fields below; the fake connection takes it in each of its calls, so a test must
    // not hold it while it waits for a future.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> events;  // "begin", statement text, "commit", "rollback"
    std::vector<int> batchSizes;      // statements per committed transaction
    int connections = 0;
    int committed = 0;  // statements made durable so far
    bool holdCommit = false;
    // True from the entry into Commit until the hold is lifted, which tells a test that the batch
    // is closed and later submissions must go into another one.
    bool inCommit = false;
    bool failNextCommit = false;

    // Must be called before the write that is to be held, or its COMMIT may already be over.
    void Hold() {
        std::lock_guard lock(mutex);
        holdCommit = true;
    }
    void Release() {
        {
            std::lock_guard lock(mutex);
            holdCommit = false;
        }
        changed.notify_all();
    }
    void WaitInCommit() {
        std::unique_lock lock(mutex);
        // The predicate also covers a writer that reached the COMMIT before this call, when the
        // notification has already gone by.
        changed.wait(lock, [this] { return inCommit; });
    }
};

class FakeConnection : public ISqlConnection {
  public:
    explicit FakeConnection(Journal& journal) : journal_(journal) {}
    SqlResult Execute(std::string_view sql, const std::vector<SqlValue>&) override {
        std::lock_guard lock(journal_.mutex);
        journal_.events.emplace_back(sql);
        // The text is journalled before the throw, but open_ is not raised, so a failed statement
        // counts neither in batchSizes nor in committed.
        if (sql == "FAIL") throw std::runtime_error("constraint");
        ++open_;
        return {{}, 1};
    }
    void BeginWrite() override {
        std::lock_guard lock(journal_.mutex);
        journal_.events.emplace_back("begin");
        open_ = 0;
    }
    void Commit() override {
        // A unique_lock, because the wait below has to give up the mutex while the COMMIT is held;
        // otherwise Release could not get in.
        std::unique_lock lock(journal_.mutex);
        journal_.inCommit = true;
        journal_.changed.notify_all();
        journal_.changed.wait(lock, [this] { return !journal_.holdCommit; });
        journal_.inCommit = false;
        journal_.events.emplace_back("commit");
        // The flag clears itself, so one COMMIT fails and the next succeeds. Nothing is added to
        // committed, yet the "commit" event is already in the journal.
        if (journal_.failNextCommit) {
            journal_.failNextCommit = false;
            throw std::runtime_error("disk I/O error");
        }
        journal_.batchSizes.push_back(open_);
        journal_.committed += open_;
    }
    void Rollback() override {
        std::lock_guard lock(journal_.mutex);
        journal_.events.emplace_back("rollback");
    }

  private:
    Journal& journal_;
    int open_ = 0;
};

class SqlWriterTest : public ::testing::Test {
  protected:
    std::unique_ptr<SqlWriter> MakeWriter(std::size_t maxBatch = 1024) {
        return std::make_unique<SqlWriter>(
            [this] {
                // The factory may run on the writer's thread, so the count is raised under the
                // lock.
                std::lock_guard lock(journal.mutex);
                ++journal.connections;
                return std::make_unique<FakeConnection>(journal);
            },
            maxBatch);
    }

    struct Outcome {
        long long affected = -1;
        bool failed = false;
        int committedBefore = -1;  // durable statements when the completion ran
    };
    // Submits `sql`; the outcome arrives through the future.
    std::future<Outcome> Submit(SqlWriter& writer, std::string_view sql) {
        // Shared ownership keeps the promise alive until the completion has run, and makes the
        // lambda copyable, which a captured promise would not.
        auto promise = std::make_shared<std::promise<Outcome>>();
        auto future = promise->get_future();
        writer.Submit(sql, {1LL, std::string("x")},
                      [this, promise](long long affected, const std::exception_ptr& error) {
                          std::lock_guard lock(journal.mutex);
                          // Reading committed inside the completion shows whether the COMMIT came
                          // before the answer.
                          promise->set_value({affected, error != nullptr, journal.committed});
                      });
        return future;
    }

    Journal journal;
};

TEST_F(SqlWriterTest, WritesThatArriveDuringACommitShareTheNextTransaction) {
    auto writer = MakeWriter();
    journal.Hold();
    auto first = Submit(*writer, "A");
    journal.WaitInCommit();  // the writer sits in the first COMMIT
    std::vector<std::future<Outcome>> later;
    for (int i = 0; i < 50; ++i)
        later.push_back(Submit(*writer, "B"));
    journal.Release();
    EXPECT_EQ(first.get().affected, 1);
    for (auto& outcome : later) {
        const Outcome o = outcome.get();
        EXPECT_EQ(o.affected, 1);
        EXPECT_FALSE(o.failed);
        // One statement from the first batch and 50 from the second: every completion of the
        // second batch sees 51, not a partial count.
        EXPECT_EQ(o.committedBefore, 51);  // answered only after its own COMMIT
    }
    std::lock_guard lock(journal.mutex);
    EXPECT_EQ(journal.batchSizes, (std::vector<int>{1, 50}));
    EXPECT_EQ(journal.connections, 1);
}

TEST_F(SqlWriterTest, BatchesAreBoundedInSize) {
    auto writer = MakeWriter(8);
    journal.Hold();
    auto first = Submit(*writer, "A");
    journal.WaitInCommit();
    std::vector<std::future<Outcome>> later;
    for (int i = 0; i < 20; ++i)
        later.push_back(Submit(*writer, "B"));
    journal.Release();
    for (auto& outcome : later)
        EXPECT_EQ(outcome.get().affected, 1);
    std::lock_guard lock(journal.mutex);
    // The 20 queued writes are split by the limit of 8 into 8, 8 and 4; the leading 1 is the write
    // that was held.
    EXPECT_EQ(journal.batchSizes, (std::vector<int>{1, 8, 8, 4}));
}

TEST_F(SqlWriterTest, AFailingStatementFailsAloneAndAFailedCommitFailsItsWholeBatch) {
    auto writer = MakeWriter();
    journal.Hold();
    auto first = Submit(*writer, "A");
    journal.WaitInCommit();
    auto good = Submit(*writer, "B");
    auto bad = Submit(*writer, "FAIL");
    // Queued behind the failing statement, to show that the rest of the batch is still carried
    // out.
    auto alsoGood = Submit(*writer, "C");
    journal.Release();
    first.get();
    EXPECT_FALSE(good.get().failed);
    EXPECT_TRUE(bad.get().failed);
    EXPECT_FALSE(alsoGood.get().failed);

    {
        std::lock_guard lock(journal.mutex);
        // Set only after the earlier answers are in, so the failure can hit no COMMIT but that of
        // "D".
        journal.failNextCommit = true;
    }
    auto lost1 = Submit(*writer, "D");
    EXPECT_TRUE(lost1.get().failed);  // reported as failed: the client keeps its record
    // The writer goes on, on a fresh connection.
    EXPECT_FALSE(Submit(*writer, "E").get().failed);
    std::lock_guard lock(journal.mutex);
    // One connection for the first two batches and one after the failed COMMIT; the failed
    // statement alone did not cause a new one.
    EXPECT_EQ(journal.connections, 2);
    EXPECT_EQ(journal.events.back(), "commit");
}

TEST_F(SqlWriterTest, StoppingCommitsEverythingStillQueued) {
    auto writer = MakeWriter();
    journal.Hold();
    auto first = Submit(*writer, "A");
    journal.WaitInCommit();
    std::vector<std::future<Outcome>> queued;
    for (int i = 0; i < 10; ++i)
        queued.push_back(Submit(*writer, "B"));
    // Destroying the writer may wait for the held COMMIT, so it runs on another thread while this
    // one releases the hold.
    std::thread stopper([&] { writer.reset(); });
    journal.Release();
    stopper.join();
    for (auto& outcome : queued)
        EXPECT_FALSE(outcome.get().failed);
    // The held write plus the ten queued ones. The writer is gone by now, so no lock is needed for
    // the read.
    EXPECT_EQ(journal.committed, 11);
}

// After a stop (the server's), a write no longer goes to the thread: it commits on the caller's
// thread, on the writer's own connection, and is answered before Submit returns.
TEST_F(SqlWriterTest, AfterAStopAWriteCommitsOnTheCallersThread) {
    auto writer = MakeWriter();
    EXPECT_EQ(Submit(*writer, "A").get().affected, 1);
    writer->Stop();
    writer->Stop();  // a second stop does nothing
    std::thread::id ranOn;
    Outcome outcome;
    // The locals are captured by reference, which works because the completion runs before Submit
    // returns.
    writer->Submit("B", {}, [&](long long affected, const std::exception_ptr& error) {
        ranOn = std::this_thread::get_id();
        outcome = {affected, error != nullptr, journal.committed};
    });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(outcome.affected, 1);
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.committedBefore, 2);
    std::lock_guard lock(journal.mutex);
    EXPECT_EQ(journal.connections, 1);
    // The exact list shows that the late write gets a full transaction of its own.
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"begin", "A", "commit", "begin", "B", "commit"}));
}

}  // namespace
}  // namespace Toffola::Server

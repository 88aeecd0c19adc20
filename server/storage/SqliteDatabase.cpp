#include "server/storage/SqliteDatabase.h"

#include <fcntl.h>
#include <unistd.h>

#include <sqlite3.h>

#include <charconv>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Toffola::Server {

struct SqliteDatabase::Writers {
    std::mutex writeLock;  // held by whoever writes: a transaction or a group commit

    // One write statement waiting for a group commit.
    struct Pending {
        std::string_view sql;
        std::span<const SqlValue> params;
        SqlResult result;
        std::exception_ptr error;
        bool finished = false;
    };
    std::mutex queueLock;
    std::condition_variable finished;
    std::vector<Pending*> queue;
    bool leading = false;  // a thread is committing a batch
};

namespace {

constexpr int kLeadRounds = 4;

class SqliteConnection : public ISqlConnection {
  public:
    SqliteConnection(const std::filesystem::path& file, const std::string& synchronous,
                     std::shared_ptr<SqliteDatabase::Writers> writers)
        : writers_(std::move(writers)), writing_(writers_->writeLock, std::defer_lock) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            const std::string error = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot open " + file.string() + ": " + error);
        }
        sqlite3_busy_timeout(db_, 5000);
        Run("PRAGMA journal_mode=WAL");
        Run(synchronous == "FULL" ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        Run("PRAGMA foreign_keys=ON");
        Run("PRAGMA wal_autocheckpoint=0");  // the checkpointer thread does it
    }

    ~SqliteConnection() override {
        for (auto& [sql, statement] : statements_)
            sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    SqlResult Execute(std::string_view sql, const std::vector<SqlValue>& params) override {
        sqlite3_stmt* statement = Prepare(sql);
        if (writing_.owns_lock() || sqlite3_stmt_readonly(statement)) {
            SqlResult result;
            Step(statement, params, result);
            return result;
        }
        return GroupCommit(sql, params);
    }

    const SqlResult& Query(std::string_view sql, std::span<const SqlValue> params) override {
        sqlite3_stmt* statement = Prepare(sql);
        if (writing_.owns_lock() || sqlite3_stmt_readonly(statement))
            Step(statement, params, kept_);
        else
            kept_ = GroupCommit(sql, params);
        return kept_;
    }

    void BeginWrite() override {
        writing_.lock();
        try {
            SqlResult ignored;
            Step(Prepare("BEGIN IMMEDIATE"), {},
                 ignored);  // prepared once: no parse per transaction
        } catch (...) {
            writing_.unlock();
            throw;
        }
    }
    void Commit() override { Finish("COMMIT"); }
    void Rollback() override { Finish("ROLLBACK"); }

    // Copies what it can of the WAL into the database file without waiting for anybody.
    bool Checkpoint() {
        return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                         nullptr) == SQLITE_OK;
    }

  private:
    // Queues the statement; the first waiting thread that finds no batch under way commits
    // everything queued so far on its own connection, the others wait for it.
    SqlResult GroupCommit(std::string_view sql, std::span<const SqlValue> params) {
        auto& w = *writers_;
        SqliteDatabase::Writers::Pending mine{sql, params};
        std::unique_lock queue(w.queueLock);
        w.queue.push_back(&mine);
        while (!mine.finished) {
            if (w.leading) {
                w.finished.wait(queue);
                continue;
            }
            // While statements keep arriving the leader goes on committing them (a few rounds at
            // most): handing the lead to a sleeping thread would leave the file idle while it
            // wakes.
            w.leading = true;
            for (int round = 0; round < kLeadRounds && !w.queue.empty(); ++round) {
                auto batch = std::move(w.queue);
                w.queue.clear();
                queue.unlock();
                CommitBatch(batch);
                queue.lock();
                for (auto* pending : batch)
                    pending->finished = true;
                w.finished.notify_all();
            }
            w.leading = false;
            w.finished.notify_all();
        }
        if (mine.error) std::rethrow_exception(mine.error);
        return std::move(mine.result);
    }

    void CommitBatch(const std::vector<SqliteDatabase::Writers::Pending*>& batch) {
        std::lock_guard lock(writers_->writeLock);
        SqlResult ignored;
        if (batch.size() == 1) {  // alone: its own autocommit is the cheapest transaction
            try {
                Step(Prepare(batch.front()->sql), batch.front()->params, batch.front()->result);
            } catch (...) {
                batch.front()->error = std::current_exception();
            }
            return;
        }
        try {
            Step(Prepare("BEGIN IMMEDIATE"), {}, ignored);
        } catch (...) {
            for (auto* pending : batch)
                pending->error = std::current_exception();
            return;
        }
        for (auto* pending : batch) {
            // A failing statement is undone by SQLite alone; the others still commit.
            try {
                Step(Prepare(pending->sql), pending->params, pending->result);
            } catch (...) {
                pending->error = std::current_exception();
            }
        }
        try {
            Step(Prepare("COMMIT"), {}, ignored);
        } catch (...) {
            const auto error = std::current_exception();
            for (auto* pending : batch)
                pending->error = error;
            try {
                Run("ROLLBACK");
            } catch (...) {
            }
        }
    }

    // The rows into `result`, whose rows and texts are reused.
    void Step(sqlite3_stmt* statement, std::span<const SqlValue> params, SqlResult& result) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int index = static_cast<int>(i + 1);
            int rc;
            if (const auto* number = std::get_if<long long>(&params[i])) {
                rc = sqlite3_bind_int64(statement, index, *number);
            } else {
                const auto& text = std::get<std::string>(params[i]);
                // No copy: `params` outlives the step, and the bindings are cleared after it.
                rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                                       SQLITE_STATIC);
            }
            if (rc != SQLITE_OK) Fail("bind");
        }
        std::size_t rows = 0;
        while (true) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                sqlite3_reset(statement);
                sqlite3_clear_bindings(statement);
                Fail("step");
            }
            const auto columns = static_cast<std::size_t>(sqlite3_column_count(statement));
            if (rows == result.rows.size()) result.rows.emplace_back();
            auto& row = result.rows[rows++];
            row.resize(columns);
            for (std::size_t c = 0; c < columns; ++c) {
                const int column = static_cast<int>(c);
                if (sqlite3_column_type(statement, column) == SQLITE_INTEGER) {
                    // The same digits SQLite would print, without its conversion and buffer.
                    char digits[24];
                    const auto end =
                        std::to_chars(
                            digits, digits + sizeof digits,
                            static_cast<long long>(sqlite3_column_int64(statement, column)))
                            .ptr;
                    row[c].assign(digits, end);
                    continue;
                }
                const auto* text = sqlite3_column_text(statement, column);
                row[c].assign(text ? reinterpret_cast<const char*>(text) : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
            }
        }
        result.rows.resize(rows);
        result.affected = sqlite3_stmt_readonly(statement) ? 0 : sqlite3_changes(db_);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }

    // Our statements number their parameters $1, $2...; SQLite's numbered form is ?1, ?2...
    static std::string Translate(std::string_view sql) {
        std::string out(sql);
        for (char& c : out)
            if (c == '$') c = '?';
        return out;
    }

    sqlite3_stmt* Prepare(std::string_view sql) {
        if (auto found = statements_.find(sql); found != statements_.end()) return found->second;
        const std::string key(sql);
        const std::string text = Translate(sql);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()),
                               SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
            Fail("prepare");
        statements_.emplace(key, statement);
        return statement;
    }

    void Run(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error(std::string("sqlite: ") + message);
        }
    }

    void Finish(const char* sql) {
        if (!writing_.owns_lock()) return;
        try {
            SqlResult ignored;
            Step(Prepare(sql), {}, ignored);
        } catch (...) {
            writing_.unlock();
            throw;
        }
        writing_.unlock();
    }

    [[noreturn]] void Fail(const char* what) {
        throw std::runtime_error(std::string("sqlite ") + what + ": " + sqlite3_errmsg(db_));
    }

    std::shared_ptr<SqliteDatabase::Writers> writers_;
    std::unique_lock<std::mutex> writing_;  // held from BeginWrite to Commit or Rollback
    sqlite3* db_ = nullptr;
    // Looked up by the caller's string_view: finding a cached statement allocates nothing.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> statements_;
};

}  // namespace

// Copies the WAL back into the database file a few times a second on its own connection. A
// passive checkpoint waits for nobody, so writers go on appending meanwhile.
struct SqliteDatabase::Checkpointer {
    Checkpointer(const std::filesystem::path& file, const std::string& synchronous,
                 std::shared_ptr<Writers> writers)
        : connection(file, synchronous, std::move(writers)), thread([this] { Loop(); }) {}
    ~Checkpointer() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }
    void Loop() {
        std::unique_lock lock(mutex);
        while (!wake.wait_for(lock, std::chrono::milliseconds(200), [this] { return stopping; })) {
            connection.Checkpoint();  // when busy or failed, the next round tries again
        }
    }
    SqliteConnection connection;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};

namespace {
// The database holds password hashes and every player's data: owner read and write only. It is
// made so before SQLite opens it, which gives its -wal and -shm files the same mode; files an
// older version made readable by others are tightened.
void KeepPrivate(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) {
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ignored;
        std::filesystem::permissions(
            file.string() + suffix,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ignored);
    }
}
}  // namespace

SqliteDatabase::SqliteDatabase(std::filesystem::path file, std::string synchronous)
    : file_(std::move(file)),
      synchronous_(std::move(synchronous)),
      writers_(std::make_shared<Writers>()) {
    // The allocator's statistics take a global lock on every allocation; we never read them.
    static std::once_flag configured;
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path());
    KeepPrivate(file_);
    checkpointer_ = std::make_unique<Checkpointer>(file_, synchronous_, writers_);
}

SqliteDatabase::~SqliteDatabase() = default;

std::unique_ptr<ISqlConnection> SqliteDatabase::Connect() {
    return std::make_unique<SqliteConnection>(file_, synchronous_, writers_);
}

}  // namespace Toffola::Server

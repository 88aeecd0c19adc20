// Unlucky days for a running server: its disk fills up, it meets a database from a newer
// version, its PostgreSQL server restarts under load. Each time requests get the error reply,
// the process lives on, and no acknowledged save is lost.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "server/storage/PostgresDatabase.h"
#include "server/storage/SqlStorage.h"
#include "server/storage/SqliteDatabase.h"
#include "tests/server/support/AppTestBed.h"
#include "tests/server/support/ServerProcess.h"
#include "tests/server/support/TempFolder.h"

namespace Toffola::Server::Testing {
namespace {

using Protocol::UserRecordLine;

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets the file-size limit of a running process (soft limit; the hard one stays).
void LimitFileSize(int pid, rlim_t bytes) {
    rlimit limit{};
    ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, nullptr, &limit), 0);
    limit.rlim_cur = bytes;
    ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, &limit, nullptr), 0);
}

// Players saving in a loop on their own threads, each save's kills and deaths equal to a counter
// of its own; remembers the last value acknowledged and every other reply.
class Savers {
  public:
    Savers(const ServerProcess& server, std::vector<UserRecordLine> players)
        : server_(server), players_(std::move(players)), acknowledged_(players_.size(), 0) {
        for (std::size_t p = 0; p < players_.size(); ++p)
            threads_.emplace_back([this, p] { Loop(p); });
    }
    ~Savers() { Stop(); }

    void Stop() {
        stopping_ = true;
        for (auto& thread : threads_)
            if (thread.joinable()) thread.join();
    }
    // Waits (bounded) until `done` holds for the counts of answered and refused saves.
    bool WaitFor(const std::function<bool(int saved, int failed)>& done) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60),
                                 [&] { return done(saved_, static_cast<int>(failures_.size())); });
    }
    int Saved() {
        std::lock_guard lock(mutex_);
        return saved_;
    }
    int Acknowledged(std::size_t player) {
        std::lock_guard lock(mutex_);
        return acknowledged_[player];
    }
    // Each reply that was not "success", once.
    std::set<std::string> Failures() {
        std::lock_guard lock(mutex_);
        return {failures_.begin(), failures_.end()};
    }

  private:
    void Loop(std::size_t p) {
        for (int value = 1; !stopping_; ++value) {
            const std::string reply = server_.SaveKills(players_[p], value, value);
            std::lock_guard lock(mutex_);
            if (reply == "success") {
                acknowledged_[p] = value;
                ++saved_;
            } else {
                failures_.push_back(reply);
            }
            changed_.notify_all();
        }
    }

    const ServerProcess& server_;
    std::vector<UserRecordLine> players_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> acknowledged_;
    std::vector<std::string> failures_;
    int saved_ = 0;
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> threads_;
};

std::vector<UserRecordLine> MakePlayers(const ServerProcess& server, int count) {
    std::vector<UserRecordLine> players;
    for (int p = 0; p < count; ++p) {
        const std::string name = "player" + std::to_string(p);
        if (server.SignUp(name, "pass-word1") != "success") return {};
        players.push_back(*server.SignIn(name, "pass-word1"));
    }
    return players;
}

// Every player's stored record is one whole save, the last one acknowledged or the one after it
// (a save refused while its commit's outcome was unknown).
void ExpectAcknowledgedSavesKept(const ServerProcess& server,
                                 const std::vector<UserRecordLine>& players, Savers& savers) {
    for (std::size_t p = 0; p < players.size(); ++p) {
        const auto line = server.SignIn(players[p].loginName, "pass-word1");
        ASSERT_TRUE(line) << p;
        EXPECT_EQ(line->kills, line->deaths) << p;
        EXPECT_GE(line->kills, savers.Acknowledged(p)) << p;
        EXPECT_LE(line->kills, savers.Acknowledged(p) + 1) << p;
    }
}

// A full disk, stood in for by the server's file-size limit lowered to nothing while it runs
// (every write of the database then fails, EFBIG where a full disk gives ENOSPC): saves get the
// error reply and reads go on; once the limit is lifted again saves succeed at once, and what
// was acknowledged before is all there after a restart, in a sound database file.
TEST(ServerFaults, FullDiskGetsErrorRepliesAndSavesResumeWhenSpaceReturns) {
    TempFolder folder;
    const std::vector<std::string> args{"--data-dir", folder.path().string(), "--rate-limit", "0"};
    std::vector<UserRecordLine> players;
    int before = 0;
    {
        ServerProcess server(args, folder.path() / "stderr.log");
        ASSERT_TRUE(server.Started());
        players = MakePlayers(server, 4);
        ASSERT_EQ(players.size(), 4u);
        ASSERT_EQ(server.SaveKills(players[0], 7, 7), "success");

        LimitFileSize(server.pid(), 0);
        {
            Savers full(server, players);
            ASSERT_TRUE(full.WaitFor([](int, int failed) { return failed >= 200; }));
            full.Stop();
            EXPECT_EQ(full.Saved(), 0);
            EXPECT_EQ(full.Failures(), std::set<std::string>{"error: server"});
        }
        EXPECT_EQ(ServerProcess::Get(server.Url("kt_Init.php")), "127.0.0.1|1.0");
        EXPECT_EQ(ServerProcess::Post(server.Url("kt_Ranking.php"), {{"top", "1"}}),
                  "player0|player0 nick|7|7|7|0\n");

        LimitFileSize(server.pid(), RLIM_INFINITY);
        EXPECT_EQ(server.SaveKills(players[1], 1000, 1000), "success");
        Savers again(server, players);
        ASSERT_TRUE(again.WaitFor([](int saved, int) { return saved >= 200; }));
        again.Stop();
        EXPECT_TRUE(again.Failures().empty());
        ExpectAcknowledgedSavesKept(server, players, again);
        before = again.Acknowledged(2);
        EXPECT_EQ(server.Stop(SIGTERM), 0);
    }
    ServerProcess restarted(args, folder.path() / "stderr.log");
    ASSERT_TRUE(restarted.Started());
    EXPECT_EQ(restarted.SignIn("player2", "pass-word1")->kills, before);
    ASSERT_EQ(restarted.Stop(SIGTERM), 0);
    ASSERT_TRUE(std::filesystem::exists(folder.path() / "toffola.sqlite"));
    const auto rows = SqliteDatabase(folder.path() / "toffola.sqlite", "NORMAL")
                          .Connect()
                          ->Execute("PRAGMA integrity_check", {})
                          .rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "ok");
}

class NewerSchema : public ::testing::TestWithParam<Backend> {};

// A database a newer server has migrated is left alone: the server refuses to start with a
// message saying why, and the database keeps its schema version.
TEST_P(NewerSchema, IsRefusedAtStartWithAMessage) {
    TempFolder folder;
    std::unique_ptr<PgSchema> schema;
    std::function<std::unique_ptr<ISqlDatabase>()> open;
    std::vector<std::string> args{"--data-dir", folder.path().string()};
    if (GetParam() == Backend::Postgres) {
        schema = PgSchema::Create();
        if (!schema) GTEST_SKIP() << "TOFFOLA_TEST_PG is not set: PostgreSQL cases skipped";
        args.insert(args.end(), {"--db", schema->url()});
        open = [&] { return std::make_unique<PostgresDatabase>(schema->url()); };
    } else {
        open = [&] {
            return std::make_unique<SqliteDatabase>(folder.path() / "toffola.sqlite", "NORMAL");
        };
    }
    {
        ServerProcess first(args, folder.path() / "first.log");
        ASSERT_TRUE(first.Started());
        ASSERT_EQ(first.SignUp("keeper", "pass-word1"), "success");
    }
    const std::string newer = std::to_string(SqlStorage::kSchemaVersion + 1);
    open()->Connect()->Execute("UPDATE schema_version SET version = " + newer, {});

    std::vector<std::string> argv{TOFFOLA_SERVER_BINARY, "--port", "0"};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess refused(argv, (folder.path() / "refused.log").string());
    EXPECT_EQ(refused.ReadLine(15'000), std::nullopt);  // never "listening on"
    EXPECT_EQ(refused.WaitExit(15'000), 1);
    EXPECT_NE(ReadText(folder.path() / "refused.log")
                  .find("the database was made by a newer server (schema " + newer + ")"),
              std::string::npos)
        << ReadText(folder.path() / "refused.log");
    const auto rows = open()->Connect()->Execute("SELECT version FROM schema_version", {}).rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], newer);
}

INSTANTIATE_TEST_SUITE_P(Backends, NewerSchema,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return BackendName(info.param); });

// A PostgreSQL cluster of the test's own in a temporary folder, so that it can be stopped and
// started again; run as the postgres user when the test runs as root (initdb refuses root).
class OwnCluster {
  public:
    explicit OwnCluster(const std::filesystem::path& folder) : folder_(folder) {
        bin_ = FindBin();
        if (bin_.empty()) return;
        const std::filesystem::path data = folder_ / "pg";
        std::filesystem::create_directories(data);
        if (::geteuid() == 0) {
            const passwd* pg = ::getpwnam("postgres");
            if (!pg) return;
            for (const auto& path : {folder_, data})
                if (::chown(path.c_str(), pg->pw_uid, pg->pw_gid) != 0) return;
            runAs_ = {"/usr/sbin/runuser", "-u", "postgres", "--"};
        }
        port_ = FreePort();
        if (Run({"initdb", "-D", data.string(), "-U", "toffola", "--auth=trust"}) != 0) return;
        ready_ = Start();
    }
    ~OwnCluster() {
        if (ready_) Run({"pg_ctl", "-D", (folder_ / "pg").string(), "-m", "immediate", "stop"});
    }

    bool Ready() const { return ready_; }
    std::string Url() const {
        return "postgresql://toffola@127.0.0.1:" + std::to_string(port_) + "/postgres";
    }
    // Stops the cluster, ending every connection to it (pg_ctl's "fast" mode).
    bool Stop() {
        return Run({"pg_ctl", "-D", (folder_ / "pg").string(), "-m", "fast", "-w", "stop"}) == 0;
    }
    // Starts it and waits until it accepts connections.
    bool Start() {
        return Run({"pg_ctl", "-D", (folder_ / "pg").string(), "-w", "-l",
                    (folder_ / "pg.log").string(), "-o",
                    "-p " + std::to_string(port_) + " -k " + folder_.string() +
                        " -c listen_addresses=127.0.0.1 -c fsync=off",
                    "start"}) == 0;
    }

  private:
    // A loopback port nobody listens on now.
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        ::close(fd);
        return port;
    }
    static std::filesystem::path FindBin() {
        if (const char* bin = std::getenv("TOFFOLA_PG_BIN"); bin && *bin) return bin;
        std::filesystem::path newest;
        std::error_code ignored;
        for (const auto& entry :
             std::filesystem::directory_iterator("/usr/lib/postgresql", ignored))
            if (std::filesystem::exists(entry.path() / "bin" / "initdb") &&
                (newest.empty() || std::stoi(entry.path().filename().string()) >
                                       std::stoi(newest.parent_path().filename().string())))
                newest = entry.path() / "bin";
        return newest;
    }
    int Run(std::vector<std::string> words) {
        words[0] = (bin_ / words[0]).string();
        words.insert(words.begin(), runAs_.begin(), runAs_.end());
        // Not read to its end: a started server keeps pg_ctl's standard output open.
        ChildProcess child(words, (folder_ / "pg_ctl.log").string());
        return child.WaitExit(60'000).value_or(-1);
    }

    std::filesystem::path folder_, bin_;
    std::vector<std::string> runAs_;
    int port_ = 0;
    bool ready_ = false;
};

// The PostgreSQL server stops and starts again while players save: meanwhile every save gets
// the error reply (none hangs), and once it is back saves succeed again without a restart of
// the game server; every acknowledged save is kept.
TEST(ServerFaults, PostgresRestartUnderLoadFailsSavesAndRecovers) {
    TempFolder folder;
    const auto clusterFolder = folder.path() / "cluster";
    std::filesystem::create_directories(clusterFolder);
    OwnCluster cluster(clusterFolder);
    if (!cluster.Ready())
        GTEST_SKIP() << "no PostgreSQL programs to start a cluster of this test's own";
    ServerProcess server(
        {"--data-dir", folder.path().string(), "--db", cluster.Url(), "--rate-limit", "0"},
        folder.path() / "stderr.log");
    ASSERT_TRUE(server.Started());
    const int pid = server.pid();
    const auto players = MakePlayers(server, 4);
    ASSERT_EQ(players.size(), 4u);

    Savers savers(server, players);
    ASSERT_TRUE(savers.WaitFor([](int saved, int) { return saved >= 200; }));
    ASSERT_TRUE(cluster.Stop());
    const int savedBeforeStart = savers.Saved();
    ASSERT_TRUE(savers.WaitFor([](int, int failed) { return failed >= 100; }));
    ASSERT_TRUE(cluster.Start());
    ASSERT_TRUE(savers.WaitFor([&](int saved, int) { return saved >= savedBeforeStart + 200; }));
    savers.Stop();

    EXPECT_EQ(savers.Failures(), std::set<std::string>{"error: server"});
    EXPECT_EQ(server.pid(), pid);
    ExpectAcknowledgedSavesKept(server, players, savers);
}

}  // namespace
}  // namespace Toffola::Server::Testing

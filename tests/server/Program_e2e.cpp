#include <gtest/gtest.h>
#include <signal.h>
#include <sodium.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <thread>

#include "protocol/ReplyText.h"
#include "protocol/RequestSignature.h"
#include "protocol/UserRecordLine.h"
#include "server/http/ServerConfig.h"
#include "tests/server/support/AppTestBed.h"
#include "tests/server/support/ServerProcess.h"
#include "tests/server/support/TempFolder.h"

namespace Toffola::Server::Testing {
namespace {

std::string Sig(const std::string& subject) {
    return Protocol::RequestSignature::Sign(subject, ServerConfig::kDefaultSecretKey);
}

TEST(ServerProgram, ServesTheScriptsOnSqliteAndKeepsThemAcrossRestarts) {
    TempFolder folder;
    const std::vector<std::string> args{"--data-dir", folder.path().string()};
    const std::string password = "E2e-secret-Qw9";
    {
        ServerProcess server(args, folder.path() / "stderr.log");
        ASSERT_TRUE(server.Started());
        EXPECT_EQ(ServerProcess::Get(server.Url("kt_Init.php")), "127.0.0.1|1.0");
        EXPECT_EQ(ServerProcess::Get(server.Url("gettime.php")).size(), 19u);
        ASSERT_EQ(server.SignUp("walker", password), "success");
        const auto line = server.SignIn("walker", password);
        ASSERT_TRUE(line);
        EXPECT_EQ(server.SaveKills(*line, 640), "success");
        EXPECT_EQ(ServerProcess::Post(server.Url("kt_Ranking.php"), {{"top", "100"}}),
                  "walker|walker nick|640|4|640|0\n");
    }
    ServerProcess again(args, folder.path() / "stderr.log");
    ASSERT_TRUE(again.Started());
    const auto line = again.SignIn("walker", password);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->kills, 640);

    std::ifstream log(folder.path() / "stderr.log");
    const std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text.find(password), std::string::npos);
    EXPECT_EQ(text.find(line->session), std::string::npos);
}

// Six players save in a loop; after 300 saves the server gets `signal`. After a restart every
// stored record is one whole save (kills and deaths are written equal, so a mix of two saves
// would show), no older than the last one acknowledged. `exitStatus` gets the server's.
void SaveUntilSignalled(int signal, std::optional<int>& exitStatus) {
    TempFolder folder;
    const std::vector<std::string> args{"--data-dir", folder.path().string()};
    constexpr int kPlayers = 6, kKillAfter = 300;
    std::vector<Protocol::UserRecordLine> players;
    std::vector<int> acknowledged(kPlayers, 0);
    {
        ServerProcess server(args, folder.path() / "stderr.log");
        ASSERT_TRUE(server.Started());
        for (int p = 0; p < kPlayers; ++p) {
            const std::string name = "runner" + std::to_string(p);
            ASSERT_EQ(server.SignUp(name, "pass-word1"), "success");
            players.push_back(*server.SignIn(name, "pass-word1"));
        }
        std::atomic<int> total{0};
        std::vector<std::thread> savers;
        for (int p = 0; p < kPlayers; ++p)
            savers.emplace_back([&, p] {
                const auto& who = players[p];
                for (int value = 1;; ++value) {
                    if (server.SaveKills(who, value, value) != "success") return;  // killed
                    acknowledged[p] = value;
                    if (++total == kKillAfter) exitStatus = server.Stop(signal);
                }
            });
        for (auto& saver : savers)
            saver.join();
        ASSERT_GE(total.load(), kKillAfter);
    }
    ServerProcess again(args, folder.path() / "stderr.log");
    ASSERT_TRUE(again.Started());
    for (int p = 0; p < kPlayers; ++p) {
        const auto line = again.SignIn(players[p].loginName, "pass-word1");
        ASSERT_TRUE(line);
        EXPECT_EQ(line->kills, line->deaths) << p;
        EXPECT_GE(line->kills, acknowledged[p]) << p;
        EXPECT_LE(line->kills, acknowledged[p] + 1) << p;  // at most the one in flight
    }
}

// Saves are acknowledged only once committed, so a server killed mid-stream (no clean stop)
// loses none it acknowledged.
TEST(ServerProgram, KilledServerKeepsEveryAcknowledgedSaveWhole) {
    std::optional<int> status;
    SaveUntilSignalled(SIGKILL, status);
}

// A stop (SIGTERM) commits and answers the saves in flight, then ends the program cleanly.
TEST(ServerProgram, StoppedServerKeepsEveryAcknowledgedSaveAndExitsCleanly) {
    std::optional<int> status;
    SaveUntilSignalled(SIGTERM, status);
    EXPECT_EQ(status, 0);
}

TEST(ServerProgram, AdminCommandMakesAStaffAccount) {
    TempFolder folder;
    const auto passwordFile = folder.path() / "password.txt";
    std::ofstream(passwordFile) << "Staff-pass-Rt5\n";
    const std::vector<std::string> data{"--data-dir", folder.path().string()};
    auto command = data;
    for (const char* word :
         {"admin", "create-staff", "chief", "--role", "Admin", "--password-file"})
        command.push_back(word);
    command.push_back(passwordFile.string());
    EXPECT_EQ(ServerProcess::Run(command), 0);
    EXPECT_NE(ServerProcess::Run(command), 0);  // the name is taken now
    auto badRole = command;
    badRole[5] = "King";
    EXPECT_EQ(ServerProcess::Run(badRole), 2);

    ServerProcess server(data, folder.path() / "stderr.log");
    ASSERT_TRUE(server.Started());
    const auto chief = server.SignIn("chief", "Staff-pass-Rt5");
    ASSERT_TRUE(chief);
    EXPECT_EQ(chief->userStatus, 1);
    ASSERT_EQ(server.SignUp("someone", "pass-word1"), "success");
    EXPECT_EQ(ServerProcess::Post(server.Url("kt_DataBase.php"), {{"name", "someone"},
                                                                  {"score", "50"},
                                                                  {"type", "1"},
                                                                  {"hash", Sig("someone")},
                                                                  {"staff", "chief"},
                                                                  {"session", chief->session}}),
              "update");
}

// With --web-root the program serves the page beside the scripts, and nothing of its data
// directory even when that lies inside the web root; a web root inside the data directory, or
// one that is not a folder, stops it at start.
TEST(ServerProgram, ServesTheWebRootButNeverItsDataDirectory) {
    TempFolder folder;
    const auto web = folder.path() / "web";
    std::filesystem::create_directories(web / "js");
    std::ofstream(web / "index.html") << "<!doctype html><title>page</title>";
    std::ofstream(web / "js" / "toffola.js") << "// module";
    const auto data = web / "data";
    {
        ServerProcess server({"--data-dir", data.string(), "--web-root", web.string()},
                             folder.path() / "stderr.log");
        ASSERT_TRUE(server.Started());
        EXPECT_EQ(ServerProcess::Get(server.Url("")), "<!doctype html><title>page</title>");
        EXPECT_EQ(ServerProcess::Get(server.Url("js/toffola.js")), "// module");
        EXPECT_EQ(ServerProcess::Get(server.Url("kt_Init.php")), "127.0.0.1|1.0");
        ASSERT_EQ(server.SignUp("webber", "pass-word1"), "success");
        ASSERT_TRUE(std::filesystem::exists(data / "toffola.sqlite"));
        for (const char* path : {"data/toffola.sqlite", "data/session.key", "data/",
                                 "%2e%2e/stderr.log", "data%2ftoffola.sqlite"})
            EXPECT_EQ(ServerProcess::Get(server.Url(path)), "Not Found") << path;
    }
    std::filesystem::create_directories(data / "public");
    EXPECT_EQ(
        ServerProcess::Run({"--data-dir", data.string(), "--web-root", (data / "public").string()}),
        1);
    EXPECT_EQ(ServerProcess::Run(
                  {"--data-dir", data.string(), "--web-root", (web / "index.html").string()}),
              1);
}

// Rotating the session key ends every session at once, in the running server too; a new
// sign-in works, and the key file holds a new key, owner-only.
TEST(ServerProgram, RotatingTheSessionKeyEndsEverySession) {
    TempFolder folder;
    const std::vector<std::string> data{"--data-dir", folder.path().string()};
    ServerProcess server(data, folder.path() / "stderr.log");
    ASSERT_TRUE(server.Started());
    ASSERT_EQ(server.SignUp("rotor", "pw-1"), "success");
    const auto before = server.SignIn("rotor", "pw-1");
    ASSERT_TRUE(before && server.SaveKills(*before, 1) == "success");
    const auto keyFile = folder.path() / "session.key";
    std::string oldKey, newKey;
    std::getline(std::ifstream(keyFile), oldKey);

    auto rotate = data;
    rotate.insert(rotate.end(), {"admin", "rotate-session-key"});
    EXPECT_EQ(ServerProcess::Run(rotate), 0);
    std::getline(std::ifstream(keyFile), newKey);
    EXPECT_NE(newKey, oldKey);
    EXPECT_EQ(newKey.size(), oldKey.size());
    EXPECT_EQ(std::filesystem::status(keyFile).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(server.SaveKills(*before, 2), "error: session expired or missing");
    const auto after = server.SignIn("rotor", "pw-1");
    ASSERT_TRUE(after);
    EXPECT_EQ(server.SaveKills(*after, 3), "success");
}

TEST(ServerProgram, TwoProcessesOnOnePostgresDatabaseServeTheSameAccounts) {
    const auto schema = PgSchema::Create();
    if (!schema) GTEST_SKIP() << "TOFFOLA_TEST_PG is not set: PostgreSQL cases skipped";
    TempFolder one, two;
    // They share the session key through its file.
    const std::string key = (one.path() / "session.key").string();
    ServerProcess first(
        {"--data-dir", one.path().string(), "--db", schema->url(), "--session-key-file", key},
        one.path() / "stderr.log");
    ServerProcess second(
        {"--data-dir", two.path().string(), "--db", schema->url(), "--session-key-file", key},
        two.path() / "stderr.log");
    ASSERT_TRUE(first.Started() && second.Started());
    ASSERT_EQ(first.SignUp("roamer", "pass-word1"), "success");
    const auto viaSecond = second.SignIn("roamer", "pass-word1");
    ASSERT_TRUE(viaSecond);
    // A session from one process is good on the other.
    ASSERT_EQ(first.SaveKills(*viaSecond, 2024), "success");
    EXPECT_EQ(second.SignIn("roamer", "pass-word1")->kills, 2024);
}

}  // namespace
}  // namespace Toffola::Server::Testing

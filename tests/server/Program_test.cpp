// Starts the real toffola-server program and talks to it over loopback.

#include "protocol/RequestSignature.h"
#include "server/http/ServerConfig.h"
#include "tests/server/support/ChildProcess.h"
#include "tests/server/support/FrontTestClient.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace Toffola::Server {
namespace {

using Testing::FrontTestClient;

// A child toffola-server; its standard output (the listening line) is read by the test.
Testing::ChildProcess StartServer(std::vector<std::string> args) {
    // ChildProcess receives the program path as the first element, so the flags each test passes
    // move one place along.
    args.insert(args.begin(), TOFFOLA_SERVER_BINARY);
    return Testing::ChildProcess(std::move(args));
}

// Yields a folder path with nothing left in it from an earlier run. The folder is only removed,
// not created again, so a test gets a path the server still has to fill.
std::string FreshDataDir(const std::string& name) {
    // One folder per process: the same test may run at once in another build.
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     ("toffola-front-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}

TEST(ToffolaServerProgramTest, PrintsItsListeningLineServesAndStopsOnSigterm) {
    // Port 0 lets the system pick a free port, so the number is known only from the line the
    // server prints.
    auto server =
        StartServer({"--port", "0", "--data-dir", FreshDataDir("listen"), "--threads", "2"});
    const auto line = server.ReadLine(20'000);
    ASSERT_TRUE(line) << "no listening line";
    std::smatch match;
    // The whole line has to match, so extra text before or after the address fails the test. The
    // match points into *line, which must therefore outlive it.
    ASSERT_TRUE(std::regex_match(*line, match, std::regex(R"(listening on 127\.0\.0\.1:(\d+))")))
        << *line;
    const int port = std::stoi(match[1]);
    ASSERT_GT(port, 0);

    FrontTestClient client(static_cast<std::uint16_t>(port));
    auto reply = client.Request("GET", "/kt_Init.php");
    ASSERT_TRUE(reply);
    // Any status other than 0 passes here; the request below is the one that pins an exact code.
    EXPECT_NE(reply->status, 0);
    FrontTestClient bad(static_cast<std::uint16_t>(port));
    auto refused = bad.Request("GET", "/nothing-here");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 404);

    EXPECT_EQ(server.Stop(SIGTERM, 20'000), 0);
}

TEST(ToffolaServerProgramTest, MailedLinksNameThePortTheServerGot) {
    const std::string dataDir = FreshDataDir("links");
    auto server = StartServer({"--port", "0", "--data-dir", dataDir});
    const auto line = server.ReadLine(20'000);
    ASSERT_TRUE(line);
    const std::string port = line->substr(line->rfind(':') + 1);

    // The signed subject is the name directly followed by the password, so changing either field
    // means changing the Sign argument too. No key is passed to the server, hence the default one.
    const std::string signUp =
        "name=linkcheck&nick=LinkCheck&password=pw-12345&kills=0&deaths=1&score=0&coins=0"
        "&email=link%40example.com&multiemail=0&emailVerification=0&uIP=127.0.0.1&hash=" +
        Protocol::RequestSignature::Sign("linkcheckpw-12345", ServerConfig::kDefaultSecretKey);
    FrontTestClient client(static_cast<std::uint16_t>(std::stoi(port)));
    auto reply = client.Request("POST", "/kt_Register.php", signUp,
                                "Content-Type: application/x-www-form-urlencoded\r\n");
    ASSERT_TRUE(reply);
    ASSERT_NE(reply->body.find("success"), std::string::npos) << reply->body;

    std::string mails;
    // File names and their order are not relied on: the contents are joined and searched as one
    // text. The iterator throws if the outbox folder does not exist.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir + "/outbox")) {
        std::ifstream file(entry.path());
        mails += std::string(std::istreambuf_iterator<char>(file), {});
    }
    EXPECT_NE(mails.find("http://127.0.0.1:" + port + "/kt_Verify.php?key="), std::string::npos)
        << mails;
}

TEST(ToffolaServerProgramTest, BadFlagsExitWith2) {
    // One flag is unknown, the other is known but has a negative value. No signal is sent, so the
    // program has to end by itself.
    for (const char* flag : {"--no-such-flag", "--port=-5"}) {
        auto server = StartServer({flag});
        EXPECT_EQ(server.WaitExit(20'000), 2) << flag;
    }
}

}  // namespace
}  // namespace Toffola::Server

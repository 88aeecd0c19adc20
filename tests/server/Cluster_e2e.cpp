// Two toffola-server processes on one PostgreSQL database behind nginx with the deployment's
// own config (deploy/nginx.conf.in): what one process stores the other serves, a session one
// issued is good at the other, and the per-address sign-in throttle counts the client's
// address that nginx forwards, not nginx's own.

#include <gtest/gtest.h>

#include <memory>

#include "protocol/ReplyText.h"
#include "protocol/SignInError.h"
#include "tests/server/support/AppTestBed.h"
#include "tests/server/support/FrontTestClient.h"
#include "tests/server/support/NginxFront.h"
#include "tests/server/support/ServerProcess.h"
#include "tests/server/support/TempFolder.h"

namespace Toffola::Server::Testing {
namespace {

using Protocol::SignInError;
using Protocol::SignInErrorText;

// A sign-in from loopback address `source` through the front; the reply body.
std::string SignInFrom(const NginxFront& front, const std::string& source, const std::string& name,
                       const std::string& password) {
    FrontTestClient client(front.port(), std::chrono::seconds(10), source);
    if (!client.Send(
            FrontTestClient::FormPost("/kt_Login.php", "name=" + name + "&password=" + password)))
        return "<not sent>";
    const auto reply = client.ReadReply();
    return reply ? reply->body : "<no reply>";
}

TEST(Cluster, TwoProcessesBehindNginxShareAccountsSessionsAndClientAddresses) {
    if (!NginxFront::Program()) GTEST_SKIP() << "nginx is not installed: the front case skipped";
    auto schema = PgSchema::Create();
    if (!schema) GTEST_SKIP() << "TOFFOLA_TEST_PG is not set: PostgreSQL cases skipped";
    TempFolder folder;
    const auto common = [&](const std::string& name) {
        return std::vector<std::string>{"--data-dir",
                                        (folder.path() / name).string(),
                                        "--db",
                                        schema->url(),
                                        "--session-key-file",
                                        (folder.path() / "session.key").string(),
                                        "--trusted-proxy",
                                        "127.0.0.1",
                                        "--max-connections-per-address",
                                        "100000"};
    };
    // One after the other: the first makes the session key file the second reads.
    ServerProcess a(common("a"), folder.path() / "a.log");
    ASSERT_TRUE(a.Started());
    ServerProcess b(common("b"), folder.path() / "b.log");
    ASSERT_TRUE(b.Started());
    NginxFront front(folder.path() / "nginx", {a.port(), b.port()});
    ASSERT_TRUE(front.Started()) << front.Why();

    ASSERT_EQ(ServerProcess::Post(front.Url("kt_Register.php"),
                                  ServerProcess::SignUpFields("shared", "pass-word1")),
              "success");
    const auto atA = a.SignIn("shared", "pass-word1");
    ASSERT_TRUE(atA);
    ASSERT_EQ(a.SaveKills(*atA, 4321, 17), "success");
    const auto atB = b.SignIn("shared", "pass-word1");
    ASSERT_TRUE(atB);
    EXPECT_EQ(atB->kills, 4321);
    EXPECT_EQ(atB->deaths, 17);
    // A's session saves through B.
    ASSERT_EQ(b.SaveKills(*atA, 5000, 18), "success");
    EXPECT_EQ(a.SignIn("shared", "pass-word1")->kills, 5000);

    // Through the front, whichever process a client address reaches.
    for (int i = 1; i <= 8; ++i) {
        const std::string reply =
            SignInFrom(front, "127.0.8." + std::to_string(i), "shared", "pass-word1");
        const auto line = Protocol::UserRecordLine::Parse(Protocol::ReplyText::SplitFields(reply));
        ASSERT_TRUE(line) << i << ": " << reply;
        EXPECT_EQ(line->kills, 5000) << i;
    }

    // A guesser at one address is stopped; the owner at another still signs in.
    const std::string tooMany = SignInErrorText::Reply(SignInError::TooManyAttempts);
    std::string last;
    for (int guess = 0; guess < 12 && last != tooMany; ++guess)
        last = SignInFrom(front, "127.0.9.1", "shared", "guess" + std::to_string(guess));
    EXPECT_EQ(last, tooMany);
    EXPECT_EQ(SignInFrom(front, "127.0.9.1", "shared", "pass-word1"), tooMany);
    EXPECT_NE(SignInFrom(front, "127.0.9.2", "shared", "pass-word1").find("shared"),
              std::string::npos);
}

}  // namespace
}  // namespace Toffola::Server::Testing

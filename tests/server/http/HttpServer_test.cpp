#include "server/http/HttpServer.h"

#include "tests/server/support/FrontTestClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Toffola::Server {
namespace {

using Testing::FrontTestClient;

// Echoes what the front handed over, so a test can see the decoded request.
class EchoApplication : public IApplication {
  public:
    HttpReply Handle(const HttpRequest& request) override {
        ++calls;
        if (request.path == "/throw.php") throw std::runtime_error("handler failure");
        if (request.path == "/inject.php") return {200, "text/plain\r\nSet-Cookie: taken=1", "x"};
        if (request.path == "/teapot.php") return {1234, "text/plain", "odd status"};
        std::string body = std::string(request.method) + " " + std::string(request.path) +
                           " from " + std::string(request.peerAddress) + ";";
        for (const auto& [name, value] : request.form)
            body += " form[" + std::string(name) + "]=" + std::string(value);
        for (const auto& [name, value] : request.query)
            body += " query[" + std::string(name) + "]=" + std::string(value);
        if (const auto* probe = request.headers.Find("x-probe"))
            body += " x-probe=" + std::string(*probe);
        return {200, "text/plain", body};
    }
    std::atomic<int> calls{0};
};

class HttpServerTest : public ::testing::Test {
  protected:
    void Start() {
        config_.port = 0;
        config_.threads = 2;
        server_ = std::make_unique<HttpServer>(config_, app_);
        server_->Start();
    }
    std::uint16_t Port() const { return server_->Port(); }
    std::optional<FrontTestClient::Reply> PostOnce(std::string_view target, std::string_view body) {
        FrontTestClient client(Port());
        if (!client.Send(FrontTestClient::FormPost(target, body))) return std::nullopt;
        return client.ReadReply();
    }

    ServerConfig config_;
    EchoApplication app_;
    std::unique_ptr<HttpServer> server_;
};

// Behind a trusted front (nginx) the client's address is the front's X-Real-IP header, which
// the per-address limits then count; anyone else's header is ignored, a request from the
// front's address without one is the front host's own, and a malformed one gets a clear error.
TEST_F(HttpServerTest, ATrustedFrontNamesTheClientsAddress) {
    config_.trustedProxies = {"127.0.7.1"};
    Start();
    struct Case {
        const char* from;
        const char* header;  // the X-Real-IP line, or none
        int status;
        const char* body;
    };
    const Case cases[] = {
        {"127.0.7.1", "X-Real-IP: 203.0.113.9\r\n", 200, "POST /a.php from 203.0.113.9;"},
        {"127.0.7.1", "X-Real-IP: 2001:DB8::1\r\n", 200, "POST /a.php from 2001:db8::1;"},
        {"127.0.7.2", "X-Real-IP: 203.0.113.9\r\n", 200, "POST /a.php from 127.0.7.2;"},
        {"127.0.7.1", "", 200, "POST /a.php from 127.0.7.1;"},
        {"127.0.7.1", "X-Real-IP: \r\n", 400, "Bad X-Real-IP from the front"},
        {"127.0.7.1", "X-Real-IP: 203.0.113.9, 10.0.0.1\r\n", 400, "Bad X-Real-IP from the front"},
        {"127.0.7.1", "X-Real-IP: ../../etc\r\n", 400, "Bad X-Real-IP from the front"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.header);
        FrontTestClient client(Port(), std::chrono::seconds(5), c.from);
        ASSERT_TRUE(client.Send(FrontTestClient::FormPost("/a.php", "", c.header)));
        const auto reply = client.ReadReply();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status);
        EXPECT_EQ(reply->body, c.body);
    }
}

TEST_F(HttpServerTest, KeepAliveServesSeveralRequestsOnOneConnectionAndPipelined) {
    Start();
    FrontTestClient client(Port());
    ASSERT_TRUE(client.Connected());
    for (int i = 0; i < 3; ++i) {
        auto reply = client.Request("POST", "/kt_Login.php", "name=p" + std::to_string(i),
                                    "Content-Type: application/x-www-form-urlencoded\r\n");
        ASSERT_TRUE(reply) << "request " << i;
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->body,
                  "POST /kt_Login.php from 127.0.0.1; form[name]=p" + std::to_string(i));
        EXPECT_NE(reply->headers["connection"], "close");
    }
    // Two requests in one write come back as two replies, in order.
    ASSERT_TRUE(client.Send(FrontTestClient::FormPost("/a.php", "n=1") +
                            FrontTestClient::FormPost("/b.php", "n=2")));
    auto first = client.ReadReply();
    auto second = client.ReadReply();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->body, "POST /a.php from 127.0.0.1; form[n]=1");
    EXPECT_EQ(second->body, "POST /b.php from 127.0.0.1; form[n]=2");
}

// Each request of a connection is parsed into memory the connection reuses: a request far larger
// than that memory, and the small ones around it, still arrive whole and unmixed.
TEST_F(HttpServerTest, RequestsOfEverySizeFollowEachOtherOnOneConnection) {
    Start();
    FrontTestClient client(Port());
    ASSERT_TRUE(client.Connected());
    for (const std::size_t size : {3u, 60'000u, 5u, 9'000u, 40'000u, 1u}) {
        const std::string value(size, static_cast<char>('a' + size % 26));
        auto reply = client.Request("POST", "/kt_Bugs.php?q=" + std::to_string(size),
                                    "b=%41&a=" + value + "&b=" + value.substr(0, 2),
                                    "Content-Type: application/x-www-form-urlencoded\r\n"
                                    "X-Probe: " +
                                        std::string(size % 3000, 'h') + "\r\n");
        ASSERT_TRUE(reply) << size;
        EXPECT_EQ(reply->body, "POST /kt_Bugs.php from 127.0.0.1; form[a]=" + value + " form[b]=" +
                                   value.substr(0, 2) + " query[q]=" + std::to_string(size) +
                                   " x-probe=" + std::string(size % 3000, 'h'))
            << size;
    }
}

TEST_F(HttpServerTest, DecodesFormQueryAndHeadersForTheApplication) {
    Start();
    FrontTestClient client(Port());
    auto reply = client.Request(
        "POST", "/kt_Verify.php?key=a%2Bb+c&x=", "pass=a+b%26c%3D%25&name=%C3%A9",
        "Content-Type: application/x-www-form-urlencoded; charset=UTF-8\r\nX-Probe: seen\r\n");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body,
              "POST /kt_Verify.php from 127.0.0.1; form[name]=\xC3\xA9 form[pass]=a b&c=%"
              " query[key]=a+b c query[x]= x-probe=seen");

    auto get = client.Request("GET", "/kt_Init.php");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->body, "GET /kt_Init.php from 127.0.0.1;");

    const std::string multipart =
        "--XyZ\r\nContent-Disposition: form-data; name=\"typ\"\r\n\r\n1\r\n"
        "--XyZ\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\nbob\r\n--XyZ--\r\n";
    auto posted = client.Request("POST", "/kt_DataBase.php", multipart,
                                 "Content-Type: multipart/form-data; boundary=XyZ\r\n");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->body, "POST /kt_DataBase.php from 127.0.0.1; form[name]=bob form[typ]=1");
}

TEST_F(HttpServerTest, RequestsTheApplicationCannotTakeAreAnsweredByTheFront) {
    Start();
    struct Case {
        const char* name;
        std::string request;
        int status;
    };
    const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
    const Case cases[] = {
        {"bad escape in body", FrontTestClient::FormPost("/kt_Login.php", "name=%zz"), 400},
        {"truncated escape in body", FrontTestClient::FormPost("/kt_Login.php", "name=ab%4"), 400},
        {"bad escape in query", "GET /kt_Verify.php?key=%G1 HTTP/1.1\r\nHost: x\r\n\r\n", 400},
        {"bad escape in path", "GET /kt_%ZZ.php HTTP/1.1\r\nHost: x\r\n\r\n", 400},
        {"broken multipart",
         "POST /kt_Login.php HTTP/1.1\r\nContent-Type: multipart/form-data; "
         "boundary=b\r\nContent-Length: 9\r\n\r\n--b\r\nxyz\r\n",
         400},
        {"not HTTP", "HELLO THERE\r\n\r\n", 400},
        {"bad version", "GET /kt_Init.php HTTP/7.1\r\nHost: x\r\n\r\n", 400},
        {"bad content length", "POST /kt_Login.php HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", 400},
        {"header line without colon", "GET /kt_Init.php HTTP/1.1\r\nnocolon\r\n\r\n", 400},
        {"not a script", "GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n", 404},
        {"script in a folder", "GET /../kt_Init.php HTTP/1.1\r\nHost: x\r\n\r\n", 404},
        {"other method", "DELETE /kt_Login.php HTTP/1.1\r\nHost: x\r\n\r\n", 405},
    };
    for (const Case& c : cases) {
        FrontTestClient client(Port());
        ASSERT_TRUE(client.Send(c.request)) << c.name;
        auto reply = client.ReadReply();
        ASSERT_TRUE(reply) << c.name;
        EXPECT_EQ(reply->status, c.status) << c.name;
    }
    EXPECT_EQ(app_.calls, 0);
    auto good = PostOnce("/kt_Login.php", "name=ok");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 200);
}

TEST_F(HttpServerTest, OversizedBodyAndHeaderCloseTheConnectionAndTheServerGoesOn) {
    config_.maxBodyBytes = 1024;
    config_.maxHeaderBytes = 1024;
    Start();
    {
        FrontTestClient client(Port());
        ASSERT_TRUE(client.Send(
            FrontTestClient::FormPost("/kt_Bugs.php", "text=" + std::string(4096, 'a'))));
        auto reply = client.ReadReply();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 413);
        EXPECT_EQ(reply->headers["connection"], "close");
        EXPECT_TRUE(client.WaitForClose());
    }
    {
        // A chunked body is limited as it arrives.
        FrontTestClient client(Port());
        const std::string chunk(800, 'b');
        ASSERT_TRUE(
            client.Send("POST /kt_Bugs.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n320\r\n" +
                        chunk + "\r\n320\r\n" + chunk + "\r\n0\r\n\r\n"));
        auto reply = client.ReadReply();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 413);
    }
    {
        FrontTestClient client(Port());
        ASSERT_TRUE(client.Send("GET /kt_Init.php HTTP/1.1\r\nX-Big: " + std::string(2048, 'h') +
                                "\r\n\r\n"));
        auto reply = client.ReadReply();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 431);
        EXPECT_TRUE(client.WaitForClose());
    }
    EXPECT_EQ(app_.calls, 0);
    auto after = PostOnce("/kt_Login.php", "name=" + std::string(900, 'c'));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
}

TEST_F(HttpServerTest, LargerBodyIsReadAfterExpectContinue) {
    Start();
    FrontTestClient client(Port());
    const std::string body = "name=" + std::string(3000, 'x');
    ASSERT_TRUE(client.Send(
        "POST /kt_Bugs.php HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Expect: 100-continue\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n"));
    auto interim = client.ReadReply();
    ASSERT_TRUE(interim);
    EXPECT_EQ(interim->status, 100);
    ASSERT_TRUE(client.Send(body));
    auto reply = client.ReadReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body.size(),
              std::string("POST /kt_Bugs.php from 127.0.0.1; form[name]=").size() + 3000);
}

TEST_F(HttpServerTest, IdleConnectionAndSlowRequestAreClosed) {
    config_.idleTimeoutMs = 100;
    config_.requestTimeoutMs = 150;
    Start();
    FrontTestClient idle(Port());
    ASSERT_TRUE(idle.Request("GET", "/kt_Init.php"));
    EXPECT_TRUE(idle.WaitForClose());

    // A request that never finishes its header is cut at the request deadline.
    FrontTestClient slow(Port());
    ASSERT_TRUE(slow.Send("POST /kt_Login.php HTTP/1.1\r\nContent-"));
    EXPECT_TRUE(slow.WaitForClose());

    // A connection that never sends anything is cut too.
    FrontTestClient silent(Port());
    EXPECT_TRUE(silent.WaitForClose());
}

TEST_F(HttpServerTest, ConnectionsBeyondTheCapAreClosed) {
    config_.maxConnections = 2;
    Start();
    FrontTestClient a(Port()), b(Port());
    ASSERT_TRUE(a.Request("GET", "/kt_Init.php"));
    ASSERT_TRUE(b.Request("GET", "/kt_Init.php"));
    FrontTestClient c(Port());
    ASSERT_TRUE(c.Connected());  // the kernel accepts; the server closes it at once
    EXPECT_TRUE(c.WaitForClose());
    // The admitted connections still work.
    auto again = a.Request("GET", "/kt_Init.php");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
}

// One address holding its share of connections does not keep others out; its own further
// connections are closed at once, and a freed place can be taken again.
TEST_F(HttpServerTest, OneAddressCannotTakeTheConnectionsOfOthers) {
    config_.maxConnections = 6;
    config_.maxConnectionsPerAddress = 2;
    Start();
    std::vector<std::unique_ptr<FrontTestClient>> held;
    for (int i = 0; i < 2; ++i) {
        held.push_back(
            std::make_unique<FrontTestClient>(Port(), std::chrono::seconds(5), "127.0.5.1"));
        ASSERT_TRUE(held.back()->Request("GET", "/kt_Init.php"));
    }
    FrontTestClient over(Port(), std::chrono::seconds(5), "127.0.5.1");
    ASSERT_TRUE(over.Connected());
    EXPECT_TRUE(over.WaitForClose());
    for (const char* other : {"127.0.5.2", "127.0.5.3"}) {
        FrontTestClient client(Port(), std::chrono::seconds(5), other);
        auto reply = client.Request("GET", "/kt_Init.php");
        ASSERT_TRUE(reply) << other;
        EXPECT_EQ(reply->status, 200);
    }
    // The server frees the place when it sees the close, which may come after a new connection
    // arrives: one of a bounded number of tries gets in.
    held.pop_back();
    bool servedAgain = false;
    for (int attempt = 0; attempt < 1000 && !servedAgain; ++attempt) {
        FrontTestClient again(Port(), std::chrono::seconds(5), "127.0.5.1");
        const auto reply = again.Request("GET", "/kt_Init.php");
        servedAgain = reply && reply->status == 200;
    }
    EXPECT_TRUE(servedAgain);
}

TEST_F(HttpServerTest, RequestsOverTheAddressRateGet429) {
    config_.rateLimit = 0.001;  // no refill within the test
    config_.rateBurst = 3;
    Start();
    FrontTestClient client(Port());
    for (int i = 0; i < 3; ++i) {
        auto reply = client.Request("GET", "/kt_Init.php");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200) << i;
    }
    auto limited = client.Request("GET", "/kt_Init.php");
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->status, 429);
    // Same address on a fresh connection: still limited.
    auto other = PostOnce("/kt_Login.php", "a=1");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 429);
    EXPECT_EQ(app_.calls, 3);
}

TEST_F(HttpServerTest, HandlerExceptionGives500AndServingGoesOn) {
    Start();
    FrontTestClient client(Port());
    auto failed = client.Request("POST", "/throw.php", "a=1");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
    auto next = client.Request("GET", "/kt_Init.php");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200);
}

TEST_F(HttpServerTest, RepliesTheApplicationGetsWrongKeepTheirFraming) {
    Start();
    FrontTestClient client(Port());
    auto injected = client.Request("GET", "/inject.php");
    ASSERT_TRUE(injected);
    EXPECT_EQ(injected->headers["content-type"], "text/plain");
    EXPECT_EQ(injected->headers.count("set-cookie"), 0u);
    auto odd = client.Request("GET", "/teapot.php");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->status, 500);
    EXPECT_TRUE(client.Request("GET", "/kt_Init.php"));
}

TEST_F(HttpServerTest, StopClosesIdleConnectionsAndEndsTheWorkers) {
    Start();
    FrontTestClient client(Port());
    ASSERT_TRUE(client.Request("GET", "/kt_Init.php"));
    server_->Stop();
    EXPECT_TRUE(client.WaitForClose());
    server_->Wait();  // returns: no worker is left running
    FrontTestClient late(Port());
    EXPECT_FALSE(late.Connected() && late.Request("GET", "/kt_Init.php"));
}

TEST_F(HttpServerTest, ListeningLineNamesTheBoundPort) {
    Start();
    EXPECT_NE(Port(), 0);
    EXPECT_EQ(server_->ListeningLine(), "listening on 127.0.0.1:" + std::to_string(Port()));
}

// Holds every request until the test answers it, from the test's own thread: as a reply that
// waits for a queued database write comes back. With `answerOnDrain`, a stop of the server has
// it answer what it still holds from a thread of its own, as the storage writer commits and
// answers its queued saves.
class LaterApplication : public IApplication {
  public:
    HttpReply Handle(const HttpRequest&) override { return {500, "text/plain", "unused"}; }
    void HandleAsync(const HttpRequest& request, Done done) override {
        std::lock_guard lock(mutex_);
        held_.push_back({std::string(request.path), std::move(done)});
        arrived_.notify_all();
    }
    void Drain() override {
        ++drains;
        if (!answerOnDrain) return;
        std::thread([this] {
            for (std::size_t i = 0; i < Held(); ++i)
                Answer(i);
        }).join();
    }
    // Waits (bounded) until `count` requests are held.
    bool WaitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, std::chrono::seconds(5),
                                 [&] { return held_.size() >= count; });
    }
    std::size_t Held() {
        std::lock_guard lock(mutex_);
        return held_.size();
    }
    // Answers the held request `index` with its own path, unless it was answered already.
    void Answer(std::size_t index) {
        std::pair<std::string, Done> entry;
        {
            std::lock_guard lock(mutex_);
            entry = std::move(held_.at(index));
        }
        if (entry.second) entry.second({200, "text/plain", "late " + entry.first});
    }

    bool answerOnDrain = false;
    std::atomic<int> drains{0};

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::pair<std::string, Done>> held_;
};

// One worker: a held request must not block the other connections.
class HttpServerLaterTest : public ::testing::Test {
  protected:
    void Start() {
        config.port = 0;
        config.threads = 1;
        server = std::make_unique<HttpServer>(config, app);
        server->Start();
    }
    // Posts to `path` on `client` and waits until the application holds `held` requests.
    bool PostAndHold(FrontTestClient& client, std::string_view path, std::size_t held) {
        return client.Send(FrontTestClient::FormPost(path, "a=1")) && app.WaitFor(held);
    }
    // The body of the next reply on `client`; "<none>" when none comes.
    static std::string NextBody(FrontTestClient& client) {
        const auto reply = client.ReadReply();
        return reply ? reply->body : "<none>";
    }

    ServerConfig config;
    LaterApplication app;
    std::unique_ptr<HttpServer> server;
};

TEST_F(HttpServerLaterTest, RepliesMayComeLaterFromAnotherThreadInAnyOrder) {
    Start();
    FrontTestClient first(server->Port()), second(server->Port());
    ASSERT_TRUE(PostAndHold(first, "/one.php", 1));
    ASSERT_TRUE(PostAndHold(second, "/two.php", 2));
    app.Answer(1);
    EXPECT_EQ(NextBody(second), "late /two.php");
    app.Answer(0);
    EXPECT_EQ(NextBody(first), "late /one.php");
    // The connection goes on serving after a late reply.
    ASSERT_TRUE(PostAndHold(first, "/three.php", 3));
    // A stop waits for the reply in progress and then closes the connection.
    server->Stop();
    app.Answer(2);
    EXPECT_EQ(NextBody(first), "late /three.php");
    EXPECT_TRUE(first.WaitForClose());
    server->Wait();
}

// A reply that comes after its connection was closed (its request deadline passed), or after
// the server is gone, is dropped; the server goes on serving.
TEST_F(HttpServerLaterTest, RepliesForClosedConnectionsOrAfterTheServerAreDropped) {
    config.requestTimeoutMs = 100;
    Start();
    FrontTestClient first(server->Port());
    ASSERT_TRUE(PostAndHold(first, "/one.php", 1));
    EXPECT_TRUE(first.WaitForClose());
    app.Answer(0);
    FrontTestClient second(server->Port());
    ASSERT_TRUE(PostAndHold(second, "/two.php", 2));
    app.Answer(1);
    EXPECT_EQ(NextBody(second), "late /two.php");
    ASSERT_TRUE(PostAndHold(second, "/three.php", 3));
    server.reset();
    app.Answer(2);
}

TEST_F(HttpServerLaterTest, AStopHasTheApplicationAnswerWhatItHoldsBeforeConnectionsClose) {
    app.answerOnDrain = true;
    Start();
    FrontTestClient first(server->Port()), second(server->Port());
    ASSERT_TRUE(PostAndHold(first, "/one.php", 1));
    ASSERT_TRUE(PostAndHold(second, "/two.php", 2));
    server->Stop();
    EXPECT_EQ(NextBody(first), "late /one.php");
    EXPECT_EQ(NextBody(second), "late /two.php");
    for (auto* client : {&first, &second})
        EXPECT_TRUE(client->WaitForClose());
    server->Wait();
    EXPECT_EQ(app.drains.load(), 1);
}

TEST(HttpServerStartTest, AnAddressInUseIsReported) {
    ServerConfig config;
    config.port = 0;
    EchoApplication app;
    HttpServer first(config, app);
    first.Start();
    config.port = first.Port();
    HttpServer second(config, app);
    EXPECT_THROW(second.Start(), std::runtime_error);
    config.bind = "not-an-address";
    HttpServer third(config, app);
    EXPECT_THROW(third.Start(), std::runtime_error);
}

}  // namespace
}  // namespace Toffola::Server

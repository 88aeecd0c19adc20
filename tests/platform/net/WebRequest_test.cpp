/*
 * Exercises web requests against a local test server over real sockets. A request is created idle,
 * sent through a client, and then moves on while that client is pumped, so the tests pump in
 * bounded loops and check the flags, text and progress afterwards. The /held route keeps its reply
 * back until Release, which lets tests look at requests in mid-flight, abort them, destroy them or
 * run frames beside them. The form test needs neither server nor client.
 */
#include "platform/net/WebRequest.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Time.h"
#include "platform/net/WebClient.h"
#include "platform/routines/Routine.h"
#include "tests/platform/support/HttpTestServer.h"

namespace Toffola::Platform {
namespace {

using Testing::HttpTestServer;
using Testing::RefusingPort;

// Pumps in real time until the request is done; bounded by a number of waits, not by reading the
// clock.
void PumpUntilDone(WebClient& client, const WebRequest& request) {
    // Running out of tries ends the loop silently, so callers have to check the outcome
    // themselves.
    for (int i = 0; i < 1000 && !request.isDone(); ++i)
        client.PumpFor(20);
}

TEST(WebRequestFormTest, FieldsAreUrlEncodedInOrder) {
    WebForm form;
    form.AddField("name", "Anna B");
    form.AddField("password", "p&ss=1+%/?");
    form.AddField("kills", 0);
    form.AddField("nick", "\xC3\xA9~-._");
    form.AddField("empty", "");
    // Spaces become %20 rather than +, the two bytes of the UTF-8 character are encoded
    // separately, ~-._ stay as they are, and an empty value keeps its name and equals sign.
    EXPECT_EQ(form.Encode(),
              "name=Anna%20B&password=p%26ss%3D1%2B%25%2F%3F&kills=0&nick=%C3%A9~-._&empty=");
    EXPECT_EQ(WebForm().Encode(), "");
}

class WebRequestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_.Route("/kt_Init.php", {200, "127.0.0.1|1.0"});
        server_.Route("/echo", {.echo = true});
        server_.Route("/broken", {500, "it broke"});
        server_.Route("/moved", {302, ""});
        server_.Route("/redirected", {200, "landed"});
        server_.Route("/held", {200, "finally", true});
        server_.Route("/chunked", {.body = "streamed reply", .chunked = true});
    }

    // Declared before the client so that it is destroyed after it: the client can end its requests
    // while the server still exists.
    HttpTestServer server_;
    WebClient client_;
};

TEST_F(WebRequestTest, RepliesAndErrorFlags) {
    RefusingPort refusing;
    const std::string refused = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/x.php";
    struct Case {
        std::string url;
        long code;
        bool httpError, networkError;
        std::string text, error;
    };
    // A reply with an error status sets httpError and keeps its body; a request that gets no reply
    // sets networkError and has code 0. The redirect is followed, so /moved reports the final 200.
    // A star stands for some non-empty error text.
    const Case cases[] = {
        {server_.Url("/kt_Init.php"), 200, false, false, "127.0.0.1|1.0", ""},
        {server_.Url("/chunked"), 200, false, false, "streamed reply", ""},
        {server_.Url("/moved"), 200, false, false, "landed", ""},
        {server_.Url("/missing.php"), 404, true, false, "no such page", "HTTP/1.1 404 Not Found"},
        {server_.Url("/broken"), 500, true, false, "it broke",
         "HTTP/1.1 500 Internal Server Error"},
        {refused, 0, false, true, "", "*"},
        {"file:///etc/passwd", 0, false, true, "", "*"},
        {"kt_Login.php", 0, false, true, "", "*"},
        {"", 0, false, true, "", "*"},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto www = WebRequest::Get(c.url);
        EXPECT_EQ(www->downloadProgress(), 0.0f);
        www->SendWebRequest(client_);
        PumpUntilDone(client_, *www);
        ASSERT_TRUE(www->isDone());
        EXPECT_EQ(www->responseCode(), c.code);
        EXPECT_EQ(www->isHttpError(), c.httpError);
        EXPECT_EQ(www->isNetworkError(), c.networkError);
        EXPECT_EQ(www->text(), c.text);
        if (c.error == "*")
            EXPECT_FALSE(www->error().empty());
        else
            EXPECT_EQ(www->error(), c.error);
        // Progress reaches 1 even when the request failed.
        EXPECT_EQ(www->downloadProgress(), 1.0f);
    }
    EXPECT_EQ(client_.inFlight(), 0u);
    // The client never logs: URLs and fields carry secrets.
    EXPECT_TRUE(log.entries().empty());
    // The local file was never read.
    for (const auto& r : server_.requests())
        EXPECT_EQ(r.path.find("passwd"), std::string::npos);
}

TEST_F(WebRequestTest, FormPostSendsTheEncodedFields) {
    WebForm form;
    form.AddField("name", "anna");
    form.AddField("password", "s3cret word");
    auto www = WebRequest::Post(server_.Url("/echo"), form);
    www->SendWebRequest(client_);
    PumpUntilDone(client_, *www);
    EXPECT_FALSE(www->isNetworkError() || www->isHttpError());
    EXPECT_EQ(www->text(), "name=anna&password=s3cret%20word");
    ASSERT_EQ(server_.requests().size(), 1u);
    const auto sent = server_.requests()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_NE(sent.headers.find("application/x-www-form-urlencoded"), std::string::npos);
}

TEST_F(WebRequestTest, ManyRequestsInFlightCompleteIndependently) {
    std::vector<std::unique_ptr<WebRequest>> held;
    for (int i = 0; i < 5; ++i) {
        held.push_back(WebRequest::Get(server_.Url("/held?n=" + std::to_string(i))));
        held.back()->SendWebRequest(client_);
    }
    auto quick = WebRequest::Get(server_.Url("/kt_Init.php"));
    quick->SendWebRequest(client_);
    // Waits for both sides: five requests parked at the server and the quick one answered. Waiting
    // for quick alone could leave some of the five not yet arrived.
    for (int i = 0; i < 1000 && (server_.held() < 5 || !quick->isDone()); ++i)
        client_.PumpFor(20);
    EXPECT_EQ(server_.held(), 5);
    EXPECT_TRUE(quick->isDone());
    EXPECT_EQ(quick->text(), "127.0.0.1|1.0");
    EXPECT_EQ(client_.inFlight(), 5u);
    for (const auto& r : held)
        EXPECT_FALSE(r->isDone());

    server_.Release();
    // Each wait pumps the whole client, so requests later in the list may be done before their
    // turn.
    for (const auto& r : held)
        PumpUntilDone(client_, *r);
    for (const auto& r : held)
        EXPECT_EQ(r->text(), "finally");
    EXPECT_EQ(client_.inFlight(), 0u);
}

TEST_F(WebRequestTest, AbortedAndDestroyedRequestsLeaveTheClientClean) {
    auto aborted = WebRequest::Get(server_.Url("/held"));
    auto dropped = WebRequest::Get(server_.Url("/held"));
    aborted->SendWebRequest(client_);
    dropped->SendWebRequest(client_);
    // Both have to reach the server first; otherwise Abort and reset could act on requests that
    // are still connecting.
    for (int i = 0; i < 1000 && server_.held() < 2; ++i)
        client_.PumpFor(20);
    aborted->Abort();
    EXPECT_TRUE(aborted->isDone());
    EXPECT_TRUE(aborted->isNetworkError());
    EXPECT_EQ(aborted->error(), "Request aborted");
    dropped.reset();
    EXPECT_EQ(client_.inFlight(), 0u);
    // Pumping with nothing in flight must not reach back to the destroyed request.
    client_.Pump();

    // A client that goes away first ends its requests rather than leaving them dangling.
    auto orphan = WebRequest::Get(server_.Url("/held"));
    {
        WebClient shortLived;
        // The request outlives this client, so the client's destructor has to finish it; nothing
        // pumps it afterwards.
        orphan->SendWebRequest(shortLived);
        shortLived.Pump();
    }
    EXPECT_TRUE(orphan->isDone());
    EXPECT_TRUE(orphan->isNetworkError());
    server_.Release();
}

TEST_F(WebRequestTest, TimeoutEndsAnUnansweredRequestAsANetworkError) {
    auto www = WebRequest::Get(server_.Url("/held"));
    // The reply stays held until after the checks, so the timeout is what ends this request.
    www->timeout = 1;
    www->SendWebRequest(client_);
    PumpUntilDone(client_, *www);
    EXPECT_TRUE(www->isNetworkError());
    EXPECT_NE(www->error().find("timed out"), std::string::npos) << www->error();
    server_.Release();
}

// Takes pointers, which are copied into the coroutine frame; what they point at has to live until
// the routine ends.
Routine FetchInRoutine(WebRequest* www, WebClient* client, bool* finished) {
    co_await www->SendWebRequest(*client);
    *finished = true;
}

// The game loop pumps the client each frame in the platform phase and never waits on a socket:
// while the server holds the reply, frames keep coming and the waiting routine stays suspended.
TEST_F(WebRequestTest, FrameLoopKeepsRunningWhileAReplyIsOutstanding) {
    Engine engine;
    client_.AttachTo(engine);
    auto www = WebRequest::Get(server_.Url("/held"));
    bool finished = false;
    engine.routines().Start(FetchInRoutine(www.get(), &client_, &finished), nullptr);

    for (int i = 0; i < 1000 && server_.held() < 1; ++i) {
        engine.RunFrame();
        client_.PumpFor(5);
    }
    ASSERT_EQ(server_.held(), 1);
    // These frames run without PumpFor: the count shows 120 of them going by while the reply is
    // held back.
    const auto before = Time::frameCount();
    for (int i = 0; i < 120; ++i)
        engine.RunFrame();
    EXPECT_EQ(Time::frameCount(), before + 120);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(www->isDone());
    EXPECT_EQ(server_.held(), 1);

    server_.Release();
    // Waits for the routine's flag rather than isDone, because the routine still has to be resumed
    // after the reply is in.
    for (int i = 0; i < 1000 && !finished; ++i) {
        client_.PumpFor(5);
        engine.RunFrame();
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(www->text(), "finally");
}

}  // namespace
}  // namespace Toffola::Platform

// The HTTP client of the web build: every request goes out through the browser's fetch. The
// page keeps each reply until the frame's pump collects it, so a request completes in the
// platform phase as with the desktop client. Only http and https URLs are fetched.

#include "platform/net/WebClient.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/net/WebRequest.h"

namespace Toffola::Platform {

struct WebClient::Transfer {
    int id = 0;
};

namespace {

// clang-format off
EM_JS(int, toffola_fetch_start, (int id, int post, const char* url, const char* body, int timeoutMs), {
    return Module.toffolaPage.fetchStart(id, !!post, UTF8ToString(url), UTF8ToString(body), timeoutMs);
});
// 0 while in flight; else 1 and the reply's parts are kept for toffola_fetch_take.
EM_JS(int, toffola_fetch_done, (int id), { return Module.toffolaPage.fetchDone(id) ? 1 : 0; });
// The status (0 for a transport failure); *text and *error are malloc'd UTF-8, freed by the caller.
EM_JS(int, toffola_fetch_take, (int id, char** text, char** error), {
    const reply = Module.toffolaPage.fetchTake(id);
    HEAPU32[text >> 2] = Module.toffolaPage.toC(reply.text);
    HEAPU32[error >> 2] = Module.toffolaPage.toC(reply.error);
    return reply.status;
});
EM_JS(void, toffola_fetch_abort, (int id), { Module.toffolaPage.fetchAbort(id); });
// clang-format on

int nextId = 0;

// What the client keeps in its multi_ slot: the requests in flight by the page's id, in the
// order they were started.
using InFlight = std::map<int, WebRequest*>;
InFlight& Requests(void* multi) {
    return *static_cast<InFlight*>(multi);
}

std::string Take(char* text) {
    std::string out = text != nullptr ? text : "";
    std::free(text);
    return out;
}

bool IsHttp(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

WebClient::WebClient() : multi_(new InFlight) {}

WebClient::~WebClient() {
    while (!Requests(multi_).empty())
        Abort(*Requests(multi_).begin()->second);
    delete &Requests(multi_);
}

WebClient& WebClient::Instance() {
    static WebClient client;
    return client;
}

void WebClient::Start(WebRequest& request) {
    const int id = ++nextId;
    request.transfer_ = new Transfer{id};
    request.client_ = this;
    Requests(multi_)[id] = &request;
    ++inFlight_;
    const bool http = IsHttp(request.url_);
    const bool post = request.method_ == WebRequest::Method::Post;
    if (!http || !toffola_fetch_start(id, post ? 1 : 0, request.url_.c_str(), request.body_.c_str(),
                                      request.timeout > 0 ? request.timeout * 1000 : 0)) {
        request.networkError_ = true;
        request.error_ = http ? "The HTTP client could not start the request"
                              : "Only http and https addresses are requested";
        Release(request);
    }
}

void WebClient::Release(WebRequest& request) {
    Requests(multi_).erase(request.transfer_->id);
    delete request.transfer_;
    request.transfer_ = nullptr;
    request.client_ = nullptr;
    request.done_ = true;
    --inFlight_;
}

void WebClient::Abort(WebRequest& request) {
    toffola_fetch_abort(request.transfer_->id);
    request.networkError_ = true;
    request.error_ = "Request aborted";
    Release(request);
}

int WebClient::Perform() {
    std::vector<WebRequest*> finished;
    for (const auto& [id, request] : Requests(multi_))
        if (toffola_fetch_done(id)) finished.push_back(request);
    for (WebRequest* request : finished) {
        char* text = nullptr;
        char* error = nullptr;
        const int status = toffola_fetch_take(request->transfer_->id, &text, &error);
        request->text_ = Take(text);
        const std::string why = Take(error);
        request->responseCode_ = status;
        if (status == 0) {
            request->networkError_ = true;
            request->error_ = why.empty() ? "The request failed" : why;
        } else if (status >= 400) {
            request->error_ = why.empty() ? "HTTP " + std::to_string(status) : why;
        }
        Release(*request);
    }
    return static_cast<int>(finished.size());
}

void WebClient::Pump() {
    lastPumpFrame_ = Time::frameCount();
    if (inFlight_ > 0) Perform();
}

void WebClient::PumpOncePerFrame() {
    if (lastPumpFrame_ != Time::frameCount()) Pump();
}

bool WebClient::PumpFor(int) {
    // A page cannot wait for its replies: they arrive between frames.
    lastPumpFrame_ = Time::frameCount();
    return inFlight_ > 0 && Perform() > 0;
}

}  // namespace Toffola::Platform

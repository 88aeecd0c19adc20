/*
 * Runs HTTP requests without blocking on one libcurl multi handle. Start links a Transfer into a
 * list and hands it to libcurl; Perform advances the transfers, stores the outcomes and passes
 * finished requests to Release, which Abort and a failed start also use. Transfers progress only
 * while one of the pump methods is being called. libcurl writes straight into the request's
 * fields, so a request must stay alive at the same address until it is released.
 */
#include "platform/net/WebClient.h"

#include <algorithm>
#include <chrono>
#include <mutex>

#include <curl/curl.h>

#include "platform/core/Time.h"
#include "platform/net/WebRequest.h"

namespace Toffola::Platform {

// Ties an easy handle to its request and serves as a node in the list of transfers in flight. The
// error buffer lives here because libcurl needs it for as long as the handle exists.
struct WebClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    WebRequest* request = nullptr;
    Transfer* prev = nullptr;
    Transfer* next = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    // The body arrives in pieces, hence the append. Returning any count other than the one
    // received would make libcurl fail the transfer.
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// Keeps the last status line ("HTTP/1.1 404 Not Found"), the last one after redirects.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        // Header lines arrive with their line ending, which is trimmed because the status line may
        // become the error text.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        *static_cast<std::string*>(user) = line;
    }
    return size * count;
}

// Records the expected download size, which is 0 while unknown. A nonzero return would abort the
// transfer.
int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    *static_cast<double*>(user) = static_cast<double>(total);
    return 0;
}

}  // namespace

WebClient::WebClient() {
    static std::once_flag once;
    // Global setup runs once, however many clients are made, and before the first handle is
    // created.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
}

WebClient::~WebClient() {
    // Abort unlinks the head each time, so the loop ends with an empty list. The easy handles must
    // be gone before the multi handle is cleaned up.
    while (first_)
        Abort(*first_->request);
    curl_multi_cleanup(Multi(multi_));
}

WebClient& WebClient::Instance() {
    static WebClient client;
    return client;
}

void WebClient::Start(WebRequest& request) {
    auto* t = new Transfer;
    t->request = &request;
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    // curl_easy_setopt on a handle that could not be made does nothing; the add below fails.
    curl_easy_setopt(e, CURLOPT_URL, request.url_.c_str());
    // Settings name http(s) servers; nothing may turn a request into a file read or the like.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 32L);
    // Stops libcurl from using signals for timeouts, which do not mix well with threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Toffola");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &request.text_);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &request.statusLine_);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &request.expectedBytes_);
    // libcurl calls the progress function only when this is off.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    // Lets Perform find the Transfer again from a bare easy handle.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t);
    // Whole seconds become milliseconds, 30 giving 30000; zero or less sets no overall limit.
    if (request.timeout > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout) * 1000L);
    if (request.method_ == WebRequest::Method::Post) {
        // Small forms go at once, without a 100-continue round trip.
        t->headers = curl_slist_append(nullptr, "Expect:");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        // The size must be set before the body is copied, otherwise libcurl measures the body as a
        // C string and stops at the first zero byte.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body_.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body_.c_str());
    }
    // The bookkeeping is complete before the handle is added, so the failure path can undo it
    // through the same Release.
    request.client_ = this;
    request.transfer_ = t;
    t->next = first_;
    if (first_) first_->prev = t;
    first_ = t;
    ++inFlight_;
    if (!e || curl_multi_add_handle(Multi(multi_), e) != CURLM_OK) {
        request.networkError_ = true;
        request.error_ = "The HTTP client could not start the request";
        Release(request);
    }
}

void WebClient::Release(WebRequest& request) {
    Transfer* t = request.transfer_;
    // The easy handle leaves the multi handle before it is freed, and the header list goes after
    // the handle that uses it.
    curl_multi_remove_handle(Multi(multi_), t->easy);
    curl_easy_cleanup(t->easy);
    curl_slist_free_all(t->headers);
    if (t->prev) t->prev->next = t->next;
    if (t->next) t->next->prev = t->prev;
    if (first_ == t) first_ = t->next;
    delete t;
    request.transfer_ = nullptr;
    request.client_ = nullptr;
    request.done_ = true;
    --inFlight_;
}

void WebClient::Abort(WebRequest& request) {
    request.networkError_ = true;
    request.error_ = "Request aborted";
    Release(request);
}

int WebClient::Perform() {
    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    int completed = 0;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        WebRequest& request = *t->request;
        // Copied now because the message is no longer valid once Release removes the handle.
        const CURLcode result = msg->data.result;
        if (result == CURLE_OK) {
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &request.responseCode_);
            // An HTTP error such as 404 sets the error text but not networkError_, since the
            // server did answer.
            if (request.responseCode_ >= 400)
                request.error_ = request.statusLine_.empty()
                                     ? "HTTP " + std::to_string(request.responseCode_)
                                     : request.statusLine_;
        } else {
            request.networkError_ = true;
            // The buffer holds the more detailed message, but libcurl may leave it empty.
            request.error_ = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(result);
        }
        Release(request);
        ++completed;
    }
    return completed;
}

void WebClient::Pump() {
    // Stamped even when idle, so PumpOncePerFrame does nothing more in this frame.
    lastPumpFrame_ = Time::frameCount();
    if (inFlight_ > 0) Perform();
}

void WebClient::PumpOncePerFrame() {
    if (lastPumpFrame_ != Time::frameCount()) Pump();
}

bool WebClient::PumpFor(int milliseconds) {
    using Clock = std::chrono::steady_clock;
    // A negative wait counts as zero, which still gives one pass over the transfers.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
    lastPumpFrame_ = Time::frameCount();
    while (inFlight_ > 0) {
        if (Perform() > 0) return true;
        if (inFlight_ == 0) break;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // The remainder is cut to whole milliseconds, so less than one counts as expired.
        if (left <= 0) break;
        // Sleeps until a transfer has activity or the time is up, instead of spinning.
        curl_multi_poll(Multi(multi_), nullptr, 0, static_cast<int>(left), nullptr);
    }
    return false;
}

}  // namespace Toffola::Platform

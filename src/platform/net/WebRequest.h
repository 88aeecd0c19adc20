#pragma once

#include <memory>
#include <string>

#include "platform/net/WebClient.h"
#include "platform/net/WebRequestForm.h"
#include "platform/net/WebRequestOperation.h"

namespace Toffola::Platform {

// One HTTP request: a GET or a form post, sent once, non-blocking, through a WebClient that the
// frame loop pumps. After it is done: the reply body (text), the transport and HTTP error flags
// with an error text, the status code. Only http and https are spoken; redirects are followed.
// Nothing about a request (URL, fields, reply) is logged: they carry passwords and tokens.
// Destroying a request in flight aborts it. Main thread only.
class WebRequest {
  public:
    enum class Method { Get, Post };

    static std::unique_ptr<WebRequest> Get(const std::string& url);
    static std::unique_ptr<WebRequest> Post(const std::string& url, const WebRequestForm& form);

    WebRequest(Method method, std::string url, std::string body);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Starts the request on the game's client (WebClient::Instance()) or the given one. A second
    // call does not send it again.
    WebRequestOperation SendWebRequest();
    WebRequestOperation SendWebRequest(WebClient& client);
    // Ends a request in flight as a network error "Request aborted".
    void Abort();

    // Seconds for the whole transfer; 0 (the default) waits as long as the transport does.
    int timeout = 0;

    const std::string& url() const { return url_; }
    Method method() const { return method_; }
    const std::string& body() const { return body_; }

    bool isDone() const { return done_; }
    // The transport failed: no connection, refused, resolve failure, timeout, malformed URL.
    bool isNetworkError() const { return networkError_; }
    // A reply came with status 400 or above.
    bool isHttpError() const { return responseCode_ >= 400; }
    // 0 until a reply status arrives.
    long responseCode() const { return responseCode_; }
    // The reply body (also for HTTP errors).
    const std::string& text() const { return text_; }
    // Empty on success; the transport's text, or the status line ("HTTP/1.1 404 Not Found").
    const std::string& error() const { return error_; }
    // 0..1: received / announced length; 0.5 while receiving a reply of unknown length; 1 once
    // done.
    float downloadProgress() const;
    std::size_t downloadedBytes() const { return text_.size(); }

  private:
    friend class WebClient;
    friend class WebRequestOperation;

    Method method_;
    std::string url_;
    std::string body_;
    WebClient* client_ = nullptr;              // set while in flight
    WebClient::Transfer* transfer_ = nullptr;  // set while in flight
    bool sent_ = false;
    bool done_ = false;
    bool networkError_ = false;
    long responseCode_ = 0;
    std::string text_;
    std::string error_;
    std::string statusLine_;
    double expectedBytes_ = 0;
};

}  // namespace Toffola::Platform

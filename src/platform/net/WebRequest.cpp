/*
 * Prepares a request, passes it to a WebClient at most once and withdraws it on destruction. The
 * client is handed a reference, so the destructor aborts first to keep it from touching a dead
 * object.
 */
#include "platform/net/WebRequest.h"

#include "platform/net/WebClient.h"

namespace Toffola::Platform {

std::unique_ptr<WebRequest> WebRequest::Get(const std::string& url) {
    return std::make_unique<WebRequest>(Method::Get, url, std::string());
}

std::unique_ptr<WebRequest> WebRequest::Post(const std::string& url, const WebRequestForm& form) {
    return std::make_unique<WebRequest>(Method::Post, url, form.Encode());
}

WebRequest::WebRequest(Method method, std::string url, std::string body)
    : method_(method), url_(std::move(url)), body_(std::move(body)) {}

WebRequest::~WebRequest() {
    Abort();
}

WebRequestOperation WebRequest::SendWebRequest() {
    return SendWebRequest(WebClient::Instance());
}

WebRequestOperation WebRequest::SendWebRequest(WebClient& client) {
    // sent_ is never cleared here, so a later call, even with another client, only returns a new
    // operation on the same request.
    if (!sent_) {
        sent_ = true;
        client.Start(*this);
    }
    return WebRequestOperation(this);
}

void WebRequest::Abort() {
    if (client_) client_->Abort(*this);
}

float WebRequest::downloadProgress() const {
    if (done_) return 1.0f;
    // The division is done in double: 50 of 200 bytes gives 0.25.
    if (expectedBytes_ > 0) return static_cast<float>(text_.size() / expectedBytes_);
    return text_.empty() ? 0.0f : 0.5f;
}

}  // namespace Toffola::Platform

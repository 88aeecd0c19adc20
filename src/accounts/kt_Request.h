#pragma once

#include <memory>
#include <string>

#include "accounts/kt_PortalisDataBase.h"
#include "platform/net/WebRequest.h"

namespace Toffola::Accounts {

// One backend request as a routine awaits it: built from the settings, sent at once, awaited
// with `co_await request;` (a named local: it owns the transfer, which ends with it). Nothing
// about the request is logged here; callers log the error text only.
class kt_Request {
  public:
    // A form post to the script of `type`, or a GET of a full address.
    kt_Request(kt_PortalisDataBase::URLType type, const Platform::WebForm& form);
    explicit kt_Request(const std::string& getUrl);
    kt_Request(kt_Request&&) = default;
    kt_Request& operator=(kt_Request&&) = default;

    bool keepWaiting() { return !www_->isDone() && operation_.keepWaiting(); }
    bool isDone() const { return www_->isDone(); }
    bool isNetworkError() const { return www_->isNetworkError(); }
    bool isHttpError() const { return www_->isHttpError(); }
    // A network or HTTP error.
    bool failed() const { return isNetworkError() || isHttpError(); }
    const std::string& error() const { return www_->error(); }
    const std::string& text() const { return www_->text(); }
    float downloadProgress() const { return www_->downloadProgress(); }
    // Ends the transfer (as a network error).
    void Abort() { www_->Abort(); }

  private:
    std::unique_ptr<Platform::WebRequest> www_;
    Platform::WebRequestOperation operation_;
};

}  // namespace Toffola::Accounts

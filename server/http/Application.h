#pragma once

#include <functional>

#include "server/http/HttpReply.h"
#include "server/http/HttpRequest.h"

namespace Toffola::Server {

// Everything behind the HTTP front: routes by HttpRequest::path ("/kt_Login.php", "/kt_Init.php",
// "/gettime.php", "/kt_Verify.php", ...) and answers. The front calls Handle concurrently from
// every worker thread, so implementations must be thread-safe. Handle should not throw; if it
// does, the front answers HTTP 500 and keeps serving.
class IApplication {
  public:
    // Takes the reply of one request; callable from any thread, exactly once.
    using Done = std::function<void(HttpReply)>;

    virtual ~IApplication() = default;
    virtual HttpReply Handle(const HttpRequest& request) = 0;
    // What the front calls: answers through `done`, at once or later (a reply that waits for a
    // queued database write), so a worker thread never blocks on storage. `request` is only
    // valid during the call. An implementation that throws must not have called or kept `done`;
    // the front then answers HTTP 500.
    virtual void HandleAsync(const HttpRequest& request, Done done) { done(Handle(request)); }
};

}  // namespace Toffola::Server

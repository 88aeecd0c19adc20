#pragma once

#include "server/http/HttpReply.h"
#include "server/http/HttpRequest.h"
#include "server/http/InlineFunction.h"

namespace Toffola::Server {

// Everything behind the HTTP front: routes by HttpRequest::path ("/kt_Login.php", "/kt_Init.php",
// "/gettime.php", "/kt_Verify.php", ...) and answers. The front calls Handle concurrently from
// every worker thread, so implementations must be thread-safe. Handle should not throw; if it
// does, the front answers HTTP 500 and keeps serving.
class IApplication {
  public:
    // Takes the reply of one request; callable from any thread, once. The reply is written on
    // the connection's own strand; a reply for a connection closed meanwhile (its deadline
    // passed, the server stopped) is dropped. Move-only; the front's callback fits inline.
    using Done = InlineFunction<void(HttpReply), 48>;

    virtual ~IApplication() = default;
    virtual HttpReply Handle(const HttpRequest& request) = 0;
    // What the front calls: answers through `done`, at once or later (a reply that waits for a
    // queued database write), so a worker thread never blocks on storage. `request` is only
    // valid during the call. An implementation that throws must not have called or kept `done`;
    // the front then answers HTTP 500.
    virtual void HandleAsync(const HttpRequest& request, Done done) { done(Handle(request)); }
    // Called once when the server stops, after it stopped accepting and while its connections
    // are still open: from now on hand no work to other threads (answer at once), and return
    // once every request handed off so far has been answered through its `done`.
    virtual void Drain() {}
};

}  // namespace Toffola::Server

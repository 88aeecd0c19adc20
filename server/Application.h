#pragma once

#include "server/HttpReply.h"
#include "server/HttpRequest.h"

namespace Toffola::Server {

// Everything behind the HTTP front: routes by HttpRequest::path ("/kt_Login.php", "/kt_Init.php",
// "/gettime.php", "/kt_Verify.php", ...) and answers. The front calls Handle concurrently from
// every worker thread, so implementations must be thread-safe. Handle should not throw; if it
// does, the front answers HTTP 500 and keeps serving.
class IApplication {
  public:
    virtual ~IApplication() = default;
    virtual HttpReply Handle(const HttpRequest& request) = 0;
};

}  // namespace Toffola::Server

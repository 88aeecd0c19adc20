#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>

#include "server/app/FormReader.h"
#include "server/app/ScriptError.h"
#include "server/http/Application.h"
#include "server/scripts/ScriptReply.h"
#include "server/scripts/ServerParts.h"

namespace Toffola::Server {

// Routes each request to its script handler by path; refusals become the script's own error
// reply (ScriptReply). Thread-safe.
class ScriptApplication : public IApplication {
  public:
    explicit ScriptApplication(std::unique_ptr<ServerParts> parts);

    // Waits for the answer (which may follow a queued write).
    HttpReply Handle(const HttpRequest& request) override;
    void HandleAsync(const HttpRequest& request, Done done) override;
    // The saves queued for the storage writer commit and are answered; a later save commits on
    // the thread of its request before it is answered.
    void Drain() override;

    ServerParts& parts() { return *parts_; }

  private:
    using Handler = HttpReply (*)(const FormReader&, AppContext&);
    // A handler that may answer later; it moves `reply` away only when it hands it on.
    using LaterHandler = void (*)(const FormReader&, AppContext&, ScriptReply& reply);
    struct Route {
        ScriptReply::Route reply;
        Handler handler;
        LaterHandler later;
    };

    std::unique_ptr<ServerParts> parts_;
    AppContext context_;
    std::unordered_map<std::string_view, Route> routes_;
};

}  // namespace Toffola::Server

#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "server/Application.h"
#include "server/app/FormReader.h"
#include "server/app/ScriptError.h"
#include "server/app/ServerParts.h"

namespace Toffola::Server {

// Routes each request to its script handler by path and turns refusals into the script's own
// error reply: a numeric code for the sign-in family, an "error: ..." text (which holds no
// success marker) for the other scripts. Thread-safe.
class ScriptApplication : public IApplication {
  public:
    explicit ScriptApplication(std::unique_ptr<ServerParts> parts);

    HttpReply Handle(const HttpRequest& request) override;

    ServerParts& parts() { return *parts_; }

  private:
    using Handler = HttpReply (*)(const FormReader&, AppContext&);
    struct Route {
        const char* method;
        Handler handler;
        bool signInFamily;
    };

    static HttpReply Refuse(const Route& route, ScriptError::Kind kind);

    std::unique_ptr<ServerParts> parts_;
    AppContext context_;
    std::unordered_map<std::string, Route> routes_;
};

}  // namespace Toffola::Server

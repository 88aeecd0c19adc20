#pragma once

#include <exception>
#include <functional>
#include <string>

#include "server/app/AppLog.h"
#include "server/app/ScriptError.h"
#include "server/http/Application.h"

namespace Toffola::Server {

class HashPool;

// The pending answer to one script request: sent at once by most handlers, or later by the
// completion of a queued write. Turns refusals into the script's own error reply: a numeric code
// for the sign-in family, an "error: ..." text (which holds no success marker) for the other
// scripts. Move-only; answers once.
class ScriptReply {
  public:
    struct Route {
        const char* path;
        const char* method;
        bool signInFamily;
    };

    ScriptReply(IApplication::Done done, const Route& route, AppLog& log)
        : done_(std::move(done)), route_(&route), log_(&log) {}
    // A reply dropped unanswered (a completion that never ran) still answers, with HTTP 500, so
    // that the client is not left waiting for its deadline.
    ~ScriptReply();
    ScriptReply(ScriptReply&& other) noexcept;
    ScriptReply& operator=(ScriptReply&&) = delete;
    ScriptReply(const ScriptReply&) = delete;
    ScriptReply& operator=(const ScriptReply&) = delete;

    // False once the answer went out or the reply was moved into a completion.
    bool Pending() const { return static_cast<bool>(done_); }

    void Send(HttpReply reply);
    void Refuse(ScriptError::Kind kind);
    // A failure of the server itself (the database): logged, answered with HTTP 500.
    void Fail(const std::exception_ptr& error);
    // Runs `step`; a ScriptError it throws becomes the refusal, anything else the failure,
    // unless it answered (or handed the reply on) before it threw.
    template <class Step>
    void Run(Step&& step) {
        try {
            step();
        } catch (const ScriptError& error) {
            if (Pending()) Refuse(error.kind());
        } catch (...) {
            if (Pending()) Fail(std::current_exception());
        }
    }
    // Hands the reply to `work` on the password hash pool, queued for `address`; `work` runs
    // there as under Run and its reply is sent. A full queue answers Busy at once.
    void SendFromHashPool(HashPool& pool, const std::string& address,
                          std::function<HttpReply()> work);

    static HttpReply Refusal(const Route& route, ScriptError::Kind kind);

  private:
    IApplication::Done done_;
    const Route* route_;
    AppLog* log_;
};

}  // namespace Toffola::Server

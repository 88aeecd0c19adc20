/*
 * Carries the single answer of a request from the handler to the HTTP front, on whichever thread
 * finishes the work. A non-empty done_ means the answer is still owed: Send empties it, and a move
 * passes it on. Refuse, Fail and the destructor all end in Send, so whichever comes first wins and
 * later calls do nothing.
 */
#include "server/scripts/ScriptReply.h"

#include <memory>
#include <string>

#include "protocol/SignInError.h"
#include "server/auth/HashPool.h"
#include "server/scripts/Scripts.h"

namespace Toffola::Server {

using Kind = ScriptError::Kind;

ScriptReply::~ScriptReply() {
    if (done_) Send(Scripts::Text("error: server", 500));
}

ScriptReply::ScriptReply(ScriptReply&& other) noexcept
    : done_(std::move(other.done_)), route_(other.route_), log_(other.log_) {
    // Cleared by hand because a moved-from callable need not be empty. Otherwise the source's
    // destructor could answer as well.
    other.done_ = nullptr;
}

void ScriptReply::Send(HttpReply reply) {
    if (!done_) return;
    // done_ is emptied before the call, so the reply already counts as answered if the callback
    // throws or comes back here.
    auto done = std::move(done_);
    done_ = nullptr;
    done(std::move(reply));
}

void ScriptReply::Refuse(Kind kind) {
    Send(Refusal(*route_, kind));
}

// A null pointer, or a thrown object that is not a std::exception, is logged as "unknown error".
// The details go to the log only; the client gets a fixed text.
void ScriptReply::Fail(const std::exception_ptr& error) {
    std::string why = "unknown error";
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        why = e.what();
    } catch (...) {
    }
    log_->Write(std::string("error in ") + route_->path + ": " + why);
    Send(Scripts::Text("error: server", 500));
}

void ScriptReply::SendFromHashPool(HashPool& pool, const std::string& address,
                                   std::function<HttpReply()> work) {
    // std::function needs a copyable callable; the reply itself answers once.
    auto reply = std::make_shared<ScriptReply>(std::move(*this));
    // By now *this has been moved from, so a refusal has to go through `reply`. Inside the job,
    // Run catches what `work` throws, just as for a direct handler.
    if (!pool.TrySubmit(
            address, [reply, work = std::move(work)] { reply->Run([&] { reply->Send(work()); }); }))
        reply->Refuse(Kind::Busy);
}

HttpReply ScriptReply::Refusal(const Route& route, Kind kind) {
    using Protocol::SignInError;
    using Protocol::SignInErrorText;
    // A missing session and a missing permission share one code here. Kinds without their own
    // case, such as BadSignature, fall to BadRequest.
    if (route.signInFamily) {
        switch (kind) {
            case Kind::NoSession:
            case Kind::NotPermitted:
                return Scripts::Text(SignInErrorText::Reply(SignInError::UserNotFound));
            case Kind::NotFound:
                return Scripts::Text(SignInErrorText::Reply(SignInError::UnknownUser));
            case Kind::Busy:
                return Scripts::Text(SignInErrorText::Reply(SignInError::Busy));
            default:
                return Scripts::Text(SignInErrorText::Reply(SignInError::BadRequest));
        }
    }
    // `method` is a char pointer; wrapping the literal in std::string compares the characters
    // rather than the addresses.
    if (route.method == std::string("GET")) return Scripts::Text("error: bad request", 400);
    switch (kind) {
        case Kind::BadSignature:
            return Scripts::Text("error: bad signature");
        case Kind::NoSession:
            return Scripts::Text("error: session expired or missing");
        case Kind::NotPermitted:
            return Scripts::Text("error: not permitted");
        case Kind::NotFound:
            return Scripts::Text("error: not found");
        case Kind::Busy:
            return Scripts::Text("error: busy", 503);
        default:
            return Scripts::Text("error: bad request");
    }
}

}  // namespace Toffola::Server

#include <memory>

#include "protocol/SignInError.h"
#include "server/scripts/ReplyLines.h"
#include "server/scripts/Scripts.h"

namespace Toffola::Server::Scripts {

using Protocol::SignInError;
using Protocol::SignInErrorText;

// Sign-in and the client's continuous refresh: the same request. A name and password verified
// a short while ago for the account's current session generation skip the password hash and
// write nothing; only a full verification (on the hash pool) records the sign-in time.
void Login(const FormReader& form, AppContext& context, ScriptReply& reply) {
    const std::string name = form.Text("name", 64);
    const std::string password = form.Text("password");
    if (name.empty()) return reply.Send(Text(SignInErrorText::Reply(SignInError::UnknownUser)));
    const long long now = context.clock.Now();
    // The throttle comes first: a guess must not succeed through the cache either.
    const std::string address(form.request().peerAddress);
    if (context.throttle.Blocked(name, address, now))
        return reply.Send(Text(SignInErrorText::Reply(SignInError::TooManyAttempts)));

    if (const auto hit = context.credentials.Find(name, password, now)) {
        const auto account = context.storage.FindById(hit->accountId);
        if (account && account->generation == hit->generation && account->loginName == name &&
            account->active)
            return reply.Send(
                Text(ReplyLines::UserRecord(*account, context.sessions.Issue(*account, now))));
        context.credentials.Forget(name, password);
    }

    const auto found = context.storage.FindByName(name);
    if (!found) return reply.Send(Text(SignInErrorText::Reply(SignInError::UnknownUser)));
    auto attempt = context.throttle.Begin(name, address, now);
    if (!attempt) return reply.Send(Text(SignInErrorText::Reply(SignInError::TooManyAttempts)));
    // Held by the job: dropped unchecked (a busy answer), it counts for nothing.
    auto held = std::make_shared<LoginThrottle::Attempt>(std::move(*attempt));
    reply.SendFromHashPool(
        context.hashing, address,
        [context, name, password, now, held, account = *found]() -> HttpReply {
            if (!context.hasher.Verify(account.passwordHash, password)) {
                held->Failed(now);
                return Text(SignInErrorText::Reply(SignInError::WrongPassword));
            }
            held->Succeeded();
            if (!account.active) return Text(SignInErrorText::Reply(SignInError::NotVerified));
            context.storage.TouchLogin(account.id, now);
            context.credentials.Remember(name, password, account.id, account.generation, now);
            return Text(ReplyLines::UserRecord(account, context.sessions.Issue(account, now)));
        });
}

}  // namespace Toffola::Server::Scripts

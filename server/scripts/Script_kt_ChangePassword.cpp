/*
 * Changes an account's password in two stages. The request thread checks the form, signature,
 * session and throttle; a hash pool job then verifies the current password, stores the new hash
 * and issues a token.
 */
#include <memory>

#include "protocol/SignInError.h"
#include "server/app/ScriptError.h"
#include "server/auth/AccessGuard.h"
#include "server/scripts/Scripts.h"

namespace Toffola::Server::Scripts {

using Protocol::SignInError;
using Protocol::SignInErrorText;

// Needs the current password and a live session of the account. Every earlier session ends;
// the reply carries a fresh token after "success|".
void ChangePassword(const FormReader& form, AppContext& context, ScriptReply& reply) {
    const long long id = form.Int("id");
    form.CheckSignature(std::to_string(id), context.config.secretKey);
    const std::string current = form.Text("password");
    const std::string next = form.Text("newpassword");
    if (next.empty()) throw ScriptError(ScriptError::Kind::BadRequest, "empty password");
    const Account account = AccessGuard::OwnById(form, context, id);
    const long long now = context.clock.Now();
    const std::string address(form.request().peerAddress);
    auto attempt = context.throttle.Begin(account.loginName, address, now);
    if (!attempt) return reply.Send(Text(SignInErrorText::Reply(SignInError::TooManyAttempts)));
    auto held = std::make_shared<LoginThrottle::Attempt>(std::move(*attempt));
    // The job may run after this function has returned, so it captures copies and nothing from
    // `form`. `held` is shared because std::function needs a copyable callable.
    reply.SendFromHashPool(
        context.hashing, address, [context, account, current, next, now, held]() -> HttpReply {
            if (!context.hasher.Verify(account.passwordHash, current)) {
                held->Failed(now);
                return Text(SignInErrorText::Reply(SignInError::WrongPassword));
            }
            // Reported before the write: the password was right, whether or not the account can
            // still be updated.
            held->Succeeded();
            if (!context.storage.SetPassword(account.id, context.hasher.Hash(next)))
                return Text(SignInErrorText::Reply(SignInError::UserNotFound));
            // Read again so that the token is issued from the account as it stands after the
            // write, not from the copy captured before it.
            const auto changed = context.storage.FindById(account.id);
            if (!changed) return Text(SignInErrorText::Reply(SignInError::UserNotFound));
            context.log.Write("password of account " + account.loginName + " changed");
            return Text("success|" + context.sessions.Issue(*changed, now));
        });
}

}  // namespace Toffola::Server::Scripts

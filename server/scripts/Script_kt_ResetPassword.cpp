/*
 * Resets a forgotten password in two requests, told apart by "step". The first stores the digest
 * of a fresh key with an expiry time and mails the key itself; the second compares the digest of
 * the key sent back with the stored one and hands the new password to the hash pool. The account
 * record is the only link between the two, so no session is needed.
 */
#include "protocol/SignInError.h"
#include "protocol/kt_DataBaseUtils.h"
#include "server/app/ScriptError.h"
#include "server/auth/AccountRules.h"
#include "server/scripts/Scripts.h"

namespace Toffola::Server::Scripts {

using Protocol::SignInError;
using Protocol::SignInErrorText;

namespace {

constexpr long long kResetKeySeconds = 3600;

HttpReply Error(SignInError error) {
    return Text(SignInErrorText::Reply(error));
}

// Step 1: the server makes the key and mails it to the address stored for the account (a key
// chosen by the client would let anyone who knows a name and address reset that account).
HttpReply RequestKey(const FormReader& form, AppContext& context) {
    const std::string name = form.LineText("name", 64);
    const std::string email = form.LineText("email", 254);
    form.CheckSignature(email, context.config.secretKey);
    const auto account = context.storage.FindByName(name);
    // An account without an address stores "none"; without that test, a request giving "none" as
    // its address would match it. An unknown name gets the same answer as a wrong address.
    if (!account || account->email == "none" || account->email != email)
        return Error(SignInError::UserEmailMismatch);
    const std::string key = "LS-" + Protocol::kt_DataBaseUtils::GenerateKey(12);
    const long long now = context.clock.Now();
    // Stored before the mail goes out, so the key works on arrival. A request made at 1000 expires
    // at 4600: SetWithKey still accepts it at 4600 and refuses it at 4601.
    context.storage.SetResetKey(account->id, AccountRules::KeyDigest(key), now + kResetKeySeconds);
    const bool sent = context.mailer.Send(
        {account->email, "Your Toffola password reset key",
         "Hello " + account->nickName + ",\n\nyour key to reset the password of account " +
             account->loginName + " is:\n\n" + key +
             "\n\nIt works once, within one hour. If you did not ask for it, ignore this mail.\n"});
    if (!sent) {
        // Takes back the key that never arrived. An empty digest means none is pending, and
        // SetWithKey refuses it.
        context.storage.SetResetKey(account->id, "", 0);
        return Error(SignInError::MailNotSent);
    }
    return Text("success");
}

// Step 2: only the mailed key, once, before it expires. Wrong keys count as failed sign-ins.
void SetWithKey(const FormReader& form, AppContext& context, ScriptReply& reply) {
    const std::string name = form.LineText("name", 64);
    form.CheckSignature(name, context.config.secretKey);
    const std::string password = form.Text("password");
    const std::string key = form.Text("key", 128);
    if (password.empty()) throw ScriptError(ScriptError::Kind::BadRequest, "empty password");
    const long long now = context.clock.Now();
    const std::string address(form.request().peerAddress);
    // Asked before the account is looked up or the key compared, so a blocked client learns
    // nothing about either.
    if (context.throttle.Blocked(name, address, now))
        return reply.Send(Error(SignInError::TooManyAttempts));
    const auto account = context.storage.FindByName(name);
    if (!account) return reply.Send(Error(SignInError::UnknownUser));
    const std::string digest = AccountRules::KeyDigest(key);
    // The empty test comes first because an account with no reset pending has no digest to compare
    // with.
    if (account->resetKeyHash.empty() || account->resetKeyHash != digest ||
        account->resetExpires < now) {
        context.throttle.Failed(name, address, now);
        return reply.Send(Error(SignInError::WrongResetKey));
    }
    reply.SendFromHashPool(
        context.hashing, address,
        [context, id = account->id, digest, now, password, name]() -> HttpReply {
            // The check above can pass for two requests with the same key. Here the storage tests
            // and uses up the key in one transaction, so one of them wins and the other gets
            // WrongResetKey. The time is the one taken when the request came in, so waiting in the
            // pool does not make a key expire.
            if (!context.storage.ConsumeResetKey(id, digest, now, context.hasher.Hash(password)))
                return Error(SignInError::WrongResetKey);
            context.log.Write("password of account " + name + " reset");
            return Text("success");
        });
}

}  // namespace

void ResetPassword(const FormReader& form, AppContext& context, ScriptReply& reply) {
    switch (form.Int("step")) {
        case 1:
            return reply.Send(RequestKey(form, context));
        case 2:
            return SetWithKey(form, context, reply);
        default:
            throw ScriptError(ScriptError::Kind::BadRequest, "unknown step");
    }
}

}  // namespace Toffola::Server::Scripts

/*
 * Handles sign-up in two stages. Register reads and checks the fields on the calling thread and
 * answers bad addresses, throttled clients and names already in use at once. What remains goes to
 * the hash pool as one job, which hashes the password, creates the account and, when verification
 * is wanted, mails the link. The job works on its own copies, and the storage, not the early name
 * check, has the final say on whether the name and address are free.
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
HttpReply Error(SignInError error) {
    return Text(SignInErrorText::Reply(error));
}

// Mails the activation link. The link carries the plain key while the account holds just its
// digest, so this mail is the one place the user can get the key from. Returns false when the
// mailer could not send, and the caller then has to undo the sign-up.
bool SendVerification(const AppContext& context, const Account& account, const std::string& key) {
    const std::string link = context.config.PublicUrl() + "kt_Verify.php?key=" + key;
    return context.mailer.Send(
        {account.email, "Verify your Toffola account",
         "Hello " + account.nickName + ",\n\nopen this link to activate your account " +
             account.loginName + ":\n" + link + "\n\nIf you did not sign up, ignore this mail.\n"});
}
}  // namespace

// Sign-up. With "emailVerification" 0 the account stays inactive until the link mailed to the
// address is opened; when that mail cannot be sent the account is not kept. A taken name and an
// address throttled for failed sign-ins are answered before any password is hashed.
void Register(const FormReader& form, AppContext& context, ScriptReply& reply) {
    const std::string name = form.LineText("name", 64);
    const std::string password = form.Text("password");
    // The signature covers name and password joined without a separator, in this order; a client
    // has to sign exactly that text.
    form.CheckSignature(name + password, context.config.secretKey);
    const std::string nick = form.LineText("nick", 64);
    const std::string email = form.LineText("email", 254);
    const long long verification = form.Int("emailVerification");
    const long long multiEmail = form.Int("multiemail");
    Account account;
    account.kills = form.Int("kills");
    account.deaths = form.Int("deaths");
    account.score = form.Int("score");
    account.coins = form.Int("coins");
    // Both switches accept 0 or 1 and nothing else, so a value such as 2 is refused here instead
    // of being taken for one of the two later on.
    if (!AccountRules::ValidLoginName(name) || !AccountRules::ValidNickName(nick) ||
        password.empty() || (verification != 0 && verification != 1) ||
        (multiEmail != 0 && multiEmail != 1))
        throw ScriptError(ScriptError::Kind::BadRequest, "invalid sign-up");
    // The field is inverted: 0 asks for verification, 1 skips it.
    const bool verify = verification == 0;
    // The word "none" stands for no address and passes unchecked only without verification. With
    // emailVerification 1 and "none" the test is skipped; with 0, every address goes through
    // ValidEmail, since the link has to reach somebody.
    if ((verify || email != "none") && !AccountRules::ValidEmail(email))
        return reply.Send(Error(SignInError::InvalidEmail));

    const long long now = context.clock.Now();
    const std::string address(form.request().peerAddress);
    if (context.throttle.AddressBlocked(address, now))
        return reply.Send(Error(SignInError::TooManyAttempts));
    // A cheap early answer that spares the pool a hash. It reserves nothing, so CreateAccount
    // checks the name again.
    if (context.storage.FindByName(name)) return reply.Send(Error(SignInError::NameTaken));

    account.loginName = name;
    account.nickName = nick;
    account.email = email;
    account.active = !verify;
    account.savedIp = address;
    account.createdAt = now;
    // The job can run after this function has returned, so it captures copies and leaves the form
    // alone. It is mutable because CreateAccount writes the new id into the captured account.
    reply.SendFromHashPool(context.hashing, address,
                           [context, password, verify, multiEmail, account]() mutable -> HttpReply {
                               const std::string key =
                                   verify ? Protocol::kt_DataBaseUtils::GenerateKey(32) : "";
                               // Set before CreateAccount so that the digest is stored with the
                               // account, and the link already works when the mail arrives.
                               if (verify) account.verifyKeyHash = AccountRules::KeyDigest(key);
                               account.passwordHash = context.hasher.Hash(password);
                               // The name may have been taken meanwhile: the store decides.
                               switch (context.storage.CreateAccount(account, multiEmail == 0)) {
                                   case IStorage::CreateResult::NameTaken:
                                       return Error(SignInError::NameTaken);
                                   // Arises only with multiemail 0, which asks the storage for a
                                   // unique address; "none" may still be shared by many accounts.
                                   case IStorage::CreateResult::EmailTaken:
                                       return Error(SignInError::EmailTaken);
                                   case IStorage::CreateResult::Created:
                                       break;
                               }
                               if (verify && !SendVerification(context, account, key)) {
                                   // Uses the id CreateAccount filled in. Without the removal, the
                                   // name would stay taken by an account nobody can activate.
                                   context.storage.DeleteAccount(account.id);
                                   context.log.Write("sign-up: verification mail for account " +
                                                     account.loginName + " not sent");
                                   return Error(SignInError::MailNotSent);
                               }
                               return Text("success");
                           });
}

}  // namespace Toffola::Server::Scripts

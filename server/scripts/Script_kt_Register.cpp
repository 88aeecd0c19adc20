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
}  // namespace

// Sign-up. With "emailVerification" 0 the account stays inactive until the link mailed to the
// address is opened; when that mail cannot be sent the account is not kept.
HttpReply Register(const FormReader& form, AppContext& context) {
    const std::string name = form.LineText("name", 64);
    const std::string password = form.Text("password");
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
    if (!AccountRules::ValidLoginName(name) || !AccountRules::ValidNickName(nick) ||
        password.empty() || (verification != 0 && verification != 1) ||
        (multiEmail != 0 && multiEmail != 1))
        throw ScriptError(ScriptError::Kind::BadRequest, "invalid sign-up");
    const bool verify = verification == 0;
    if ((verify || email != "none") && !AccountRules::ValidEmail(email))
        return Error(SignInError::InvalidEmail);

    const long long now = context.clock.Now();
    account.loginName = name;
    account.nickName = nick;
    account.email = email;
    account.active = !verify;
    account.savedIp = form.request().peerAddress;
    account.createdAt = now;
    const std::string key = verify ? Protocol::kt_DataBaseUtils::GenerateKey(32) : "";
    if (verify) account.verifyKeyHash = AccountRules::KeyDigest(key);
    account.passwordHash = context.hasher.Hash(password);

    switch (context.storage.CreateAccount(account, multiEmail == 0)) {
        case IStorage::CreateResult::NameTaken:
            return Error(SignInError::NameTaken);
        case IStorage::CreateResult::EmailTaken:
            return Error(SignInError::EmailTaken);
        case IStorage::CreateResult::Created:
            break;
    }
    if (verify) {
        const std::string link = context.config.PublicUrl() + "kt_Verify.php?key=" + key;
        const bool sent = context.mailer.Send(
            {email, "Verify your Toffola account",
             "Hello " + nick + ",\n\nopen this link to activate your account " + name + ":\n" +
                 link + "\n\nIf you did not sign up, ignore this mail.\n"});
        if (!sent) {
            context.storage.DeleteAccount(account.id);
            context.log.Write("sign-up: verification mail for account " + name + " not sent");
            return Error(SignInError::MailNotSent);
        }
    }
    return Text("success");
}

}  // namespace Toffola::Server::Scripts

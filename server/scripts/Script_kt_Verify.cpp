/*
 * Hashes the key from a mailed link and has the storage activate the inactive account that holds
 * the same digest. The plain key is never searched for, as accounts store only its digest.
 */
#include "server/auth/AccountRules.h"
#include "server/scripts/Scripts.h"

namespace Toffola::Server::Scripts {

// The link of the verification mail: activates the account once.
HttpReply Verify(const FormReader& form, AppContext& context) {
    const std::string_view* key = form.Find("key");
    if (key && !key->empty() && key->size() <= 128) {
        if (const auto account =
                context.storage.ActivateByVerifyKey(AccountRules::KeyDigest(*key))) {
            context.log.Write("account " + account->loginName + " verified");
            return Text("Your account is active now. You can sign in to the game.");
        }
    }
    // Missing, empty, overlong, unknown and used keys all end here with the same answer.
    return Text("This verification link is not valid or has been used already.", 404);
}

}  // namespace Toffola::Server::Scripts

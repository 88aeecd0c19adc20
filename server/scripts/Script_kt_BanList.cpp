#include "server/app/ScriptError.h"
#include "server/auth/AccessGuard.h"
#include "server/scripts/ReplyLines.h"
#include "server/scripts/Scripts.h"

namespace Toffola::Server::Scripts {

// typ 0: the ban list. Staff see every entry's address; anybody else sees an address only where
// it is their own (which is all the sign-in screen's device check needs). typ 1: "yes" when the
// named account is banned.
HttpReply BanList(const FormReader& form, AppContext& context) {
    const long long typ = form.Int("typ");
    if (typ == 1) {
        const auto account = context.storage.FindByName(form.Text("name", 64));
        return Text(account && account->IsBanned() ? "yes" : "no");
    }
    if (typ != 0) throw ScriptError(ScriptError::Kind::BadRequest, "unknown selector");
    const auto entries = context.storage.BanList();
    if (entries.empty()) return Text("empty");
    const bool staff = AccessGuard::StaffIfAny(form, context).has_value();
    const std::string address(form.request().peerAddress);
    std::string body = "result\n";
    for (const auto& entry : entries)
        body +=
            ReplyLines::BanLine(entry, staff || (!entry.ip.empty() && entry.ip == address)) + "\n";
    return Text(std::move(body));
}

}  // namespace Toffola::Server::Scripts

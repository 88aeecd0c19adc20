/*
 * Answers three lookups chosen by one of two selector fields. "typ" is looked at first and, when
 * present, decides alone, so "type" is then never read. The ban check and the totals need no
 * session, while the account record is given out after the staff check.
 */
#include "protocol/ReplyText.h"
#include "server/app/ScriptError.h"
#include "server/auth/AccessGuard.h"
#include "server/scripts/ReplyLines.h"
#include "server/scripts/Scripts.h"

namespace Toffola::Server::Scripts {

namespace {
using Kind = ScriptError::Kind;
// The window for recentPlayers: one day, 86400 seconds back from the present.
constexpr long long kRecentSeconds = 24 * 3600;
}  // namespace

// typ 2: "yes" when the named account is banned. type 2 (staff): the account's record. type 3:
// the statistics totals.
HttpReply RequestUser(const FormReader& form, AppContext& context) {
    if (form.Has("typ")) {
        if (form.Int("typ") != 2) throw ScriptError(Kind::BadRequest, "unknown selector");
        const auto account = context.storage.FindByName(form.Text("name", 64));
        // An unknown name also gives "no", so this reply does not tell whether the account exists.
        return Text(account && account->IsBanned() ? "yes" : "no");
    }
    const long long type = form.Int("type");
    if (type == 3) {
        const auto totals = context.storage.Statistics(context.clock.Now() - kRecentSeconds);
        return Text(Protocol::ReplyText::JoinFields(
            {"info", std::to_string(totals.players), std::to_string(totals.recentPlayers),
             std::to_string(totals.banned), std::to_string(totals.totalPlayTime)}));
    }
    if (type != 2) throw ScriptError(Kind::BadRequest, "unknown selector");
    const std::string name = form.Text("name", 64);
    // Runs before the lookup, so that a caller who is not staff cannot learn from the "no such
    // account" error which names exist.
    AccessGuard::Staff(form, context);
    const auto account = context.storage.FindByName(name);
    if (!account) throw ScriptError(Kind::NotFound, "no such account");
    return Text(ReplyLines::Lookup(*account));
}

}  // namespace Toffola::Server::Scripts

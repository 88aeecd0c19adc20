/*
 * Runs the six ticket selectors for one kind of ticket, which is passed on to each storage call so
 * that support tickets and bug reports stay apart. The selector and the signature over "name" are
 * checked first, for everyone. Then 1, 2 and 5 identify the player through Author, while 3, 4 and
 * 6 ask for staff; in each case this happens before the storage is touched for tickets.
 */
#include "server/scripts/TicketScript.h"

#include "protocol/ReplayPacking.h"
#include "server/app/ScriptError.h"
#include "server/auth/AccessGuard.h"
#include "server/scripts/ReplyLines.h"
#include "server/scripts/Scripts.h"

namespace Toffola::Server {

namespace {

using Kind = ScriptError::Kind;
using Scripts::Text;

// Takes the account from the session, not from the name, and then demands that its nick name
// equals the signed "name" exactly. Callers use the returned id, so a request cannot act for
// another player by naming him.
Account Author(const FormReader& form, AppContext& context, const std::string& nick) {
    Account account = AccessGuard::OwnBySession(form, context);
    if (account.nickName != nick) throw ScriptError(Kind::NotPermitted, "not the author");
    return account;
}

}  // namespace

HttpReply TicketScript::Handle(const FormReader& form, AppContext& context, TicketKind kind) {
    const long long type = form.Int("type");
    // Leaves 1 to 6, so the default branch below can only mean 4.
    if (type < 1 || type > 6) throw ScriptError(Kind::BadRequest, "unknown selector");
    const std::string name = form.LineText("name", 64);
    form.CheckSignature(name, context.config.secretKey);

    switch (type) {
        case 1: {  // submit
            const std::string title = form.FreeText("title", 256);
            const std::string content = form.FreeText("content", 4096);
            if (title.empty() || content.empty())
                throw ScriptError(Kind::BadRequest, "empty ticket");
            const Account author = Author(form, context, name);
            Ticket ticket;
            ticket.kind = kind;
            ticket.accountId = author.id;
            // Author has already matched this with the name in the request.
            ticket.user = author.nickName;
            ticket.title = title;
            ticket.content = content;
            ticket.createdAt = context.clock.Now();
            // A bug report may carry the replay of the game that shows it. One that is too
            // large, or not what it claims, is refused while the report's text is kept.
            std::string refused;
            // A replay sent with a support ticket is ignored without an error, and an empty field
            // counts as no replay.
            if (const std::string_view* packed = form.Find("replay");
                packed && kind == TicketKind::Bug && !packed->empty()) {
                // Unpacking serves only as a check; the ticket keeps the packed text as it came,
                // which selector 6 later returns unchanged.
                if (Protocol::ReplayPacking::Unpack(*packed, refused))
                    ticket.replay = std::string(*packed);
            }
            context.storage.AddTicket(ticket);
            // The ticket is already stored at this point, without its replay. The error text
            // concerns the replay alone, and sending the report again would add a second ticket.
            if (!refused.empty()) return Text("error: replay refused: " + refused);
            return Text("success");
        }
        case 2: {  // the author's open ticket and its reply
            const Account author = Author(form, context, name);
            const auto ticket = context.storage.LatestOpenTicket(kind, author.id);
            return Text(ticket ? ReplyLines::TicketCheck(*ticket) : "empty");
        }
        case 5: {  // the author closes it
            const long long id = form.Int("id");
            const Account author = Author(form, context, name);
            // The author's id goes along with the ticket id, so the number of somebody else's
            // ticket ends in "no such open ticket".
            if (!context.storage.CloseTicket(kind, author.id, id))
                throw ScriptError(Kind::NotFound, "no such open ticket");
            return Text("success");
        }
        // With no open tickets the body is empty, unlike selector 2, which answers "empty".
        case 3: {  // staff: every open ticket
            AccessGuard::Staff(form, context);
            std::string body;
            for (const auto& ticket : context.storage.OpenTickets(kind))
                body += ReplyLines::TicketLine(ticket) + "\n";
            return Text(std::move(body));
        }
        case 6: {  // staff: the replay kept beside one, packed as it was sent
            const long long id = form.Int("id");
            AccessGuard::Staff(form, context);
            auto replay = context.storage.TicketReplay(kind, id);
            // One answer for both an unknown ticket and a ticket that came without a replay.
            if (!replay) throw ScriptError(Kind::NotFound, "no replay");
            return Text(std::move(*replay));
        }
        default: {  // 4, staff: answer one
            const long long id = form.Int("id");
            const std::string reply = form.FreeText("reply", 4096);
            if (reply.empty()) throw ScriptError(Kind::BadRequest, "empty reply");
            AccessGuard::Staff(form, context);
            // False means that no open ticket of this kind has the id, so staff cannot answer a
            // bug report through the support script.
            if (!context.storage.ReplyTicket(kind, id, reply))
                throw ScriptError(Kind::NotFound, "no such open ticket");
            return Text("success");
        }
    }
}

}  // namespace Toffola::Server

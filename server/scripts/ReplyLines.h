#pragma once

#include <string>

#include "server/storage/Account.h"
#include "server/storage/BanEntry.h"
#include "server/storage/Ticket.h"

namespace Toffola::Server {

// The "|"-separated lines the scripts answer with. The free text of tickets (title, message,
// reply) is stored whole and escaped here (ReplyText::EscapeField); other stored text is checked
// on the way in, and any separator that got into the database anyway is blanked here, so a line
// always keeps its shape.
class ReplyLines {
  public:
    // "success|" + the 15 record fields + "|" + session token.
    static std::string UserRecord(const Account& account, std::string session);
    // login|nick|kills|level|kills|role
    static std::string RankingLine(const Account& account);
    // success|login|kills|level|gems|ip|role|playTime|nick|coins
    static std::string Lookup(const Account& account);
    // user|reason|ip|bannedBy
    static std::string BanLine(const BanEntry& entry, bool showAddress);
    // title|message|reply|id|user, the first three escaped
    static std::string TicketLine(const Ticket& ticket);
    // reply|message|reply|id, the message and the reply escaped
    static std::string TicketCheck(const Ticket& ticket);

    static std::string Clean(const std::string& text);
};

}  // namespace Toffola::Server

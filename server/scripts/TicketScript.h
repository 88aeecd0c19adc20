#pragma once

#include "server/app/AppContext.h"
#include "server/app/FormReader.h"
#include "server/http/HttpReply.h"
#include "server/storage/Ticket.h"

namespace Toffola::Server {

// The support and bug-report scripts: the same selectors on two kinds of ticket. "name" is the
// author's nick name; the player's requests must carry the live session of the account with
// that nick name, the staff requests a live staff session.
class TicketScript {
  public:
    static HttpReply Handle(const FormReader& form, AppContext& context, TicketKind kind);
};

}  // namespace Toffola::Server

/*
 * Answers bug tickets by passing the request to TicketScript::Handle with the kind Bug.
 */
#include "server/scripts/Scripts.h"
#include "server/scripts/TicketScript.h"

namespace Toffola::Server::Scripts {

HttpReply Bugs(const FormReader& form, AppContext& context) {
    return TicketScript::Handle(form, context, TicketKind::Bug);
}

}  // namespace Toffola::Server::Scripts

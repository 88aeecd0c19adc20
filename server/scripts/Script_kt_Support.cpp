/*
 * Answers support requests by running the shared ticket selectors on tickets of kind Support.
 */
#include "server/scripts/Scripts.h"
#include "server/scripts/TicketScript.h"

namespace Toffola::Server::Scripts {

HttpReply Support(const FormReader& form, AppContext& context) {
    return TicketScript::Handle(form, context, TicketKind::Support);
}

}  // namespace Toffola::Server::Scripts

/*
 * Passes bug requests to the shared ticket handler, marked as TicketKind::Bug.
 */
#include "server/app/Scripts.h"
#include "server/app/TicketScript.h"

namespace Toffola::Server::Scripts {

HttpReply Bugs(const FormReader& form, AppContext& context) {
    return TicketScript::Handle(form, context, TicketKind::Bug);
}

}  // namespace Toffola::Server::Scripts

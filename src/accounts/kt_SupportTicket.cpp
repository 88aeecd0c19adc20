/*
 * Holds one support item for its list row and, on selection, hands itself to the manager's bug or
 * ticket path according to isBug.
 */
#include "accounts/kt_SupportTicket.h"

#include "accounts/kt_SupportTicketManager.h"
#include "accounts/kt_UI.h"

namespace Toffola::Accounts {

void kt_SupportTicket::GetInfo(const Ticket& info, kt_SupportTicketManager* owner) {
    ticket = info;
    manager = owner;
    kt_UI::SetText(TitleText, "<b>" + info.Title + "</b> <size=20>" + info.User + "</size>");
}

void kt_SupportTicket::Select() {
    auto* owner = manager.Get();
    if (!owner) return;
    if (isBug)
        owner->SelectBug(this);
    else
        owner->SelectTicket(this);
}

}  // namespace Toffola::Accounts

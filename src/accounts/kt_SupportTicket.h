#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Toffola::Accounts {

class kt_SupportTicketManager;

// One item of the staff's ticket or bug-report list; clicking it selects it.
class kt_SupportTicket : public Platform::Behaviour {
  public:
    struct Ticket {
        std::string Title;
        std::string Message;
        std::string Reply;
        bool isClose = false;
        std::string User;
        int ID = 0;
    };

    Platform::Ref<Platform::Text> TitleText;
    Ticket ticket;
    bool isBug = false;  // an item of the bug-report list
    Platform::Ref<kt_SupportTicketManager> manager;

    void GetInfo(const Ticket& info, kt_SupportTicketManager* owner);
    void Select();
};

}  // namespace Toffola::Accounts

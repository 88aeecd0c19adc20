#pragma once

#include <string>

namespace Toffola::Server {

// Support tickets and bug reports share one shape and one table.
enum class TicketKind { Support, Bug };

struct Ticket {
    long long id = 0;
    TicketKind kind = TicketKind::Support;
    long long accountId = 0;
    std::string user;  // nick name of the author when it was sent
    std::string title;
    std::string content;
    std::string reply;
    bool closed = false;
    long long createdAt = 0;
    // A bug report's replay as it was sent (packed), kept beside it; written with the ticket,
    // read only on its own (TicketReplay).
    std::string replay;
};

}  // namespace Toffola::Server

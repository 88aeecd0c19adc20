#pragma once

#include <string>

namespace Toffola::Server {

// One line of the ban list.
struct BanEntry {
    long long accountId = 0;
    std::string user;  // login name
    std::string reason;
    std::string ip;
    std::string bannedBy;  // as the request named it ("mBy")
    std::string actedBy;   // login name of the account that made the ban
    long long createdAt = 0;
};

}  // namespace Toffola::Server

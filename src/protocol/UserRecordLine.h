#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Toffola::Protocol {

// The user record line of a successful sign-in: "success|LoginName|NickName|Kills|Deaths|Score|
// PlayTime|UserStatus|ID|friends|Coins|SavedIP|Life|CheckMessage|Message|session". The sixteenth
// field, the session token, is sent back as "session" with every request about the account.
struct UserRecordLine {
    std::string loginName;
    std::string nickName;
    long long kills = 0;
    long long deaths = 1;
    long long score = 0;
    long long playTime = 0;
    int userStatus = 0;
    long long id = 0;
    std::string friends;  // names separated by "/"
    long long coins = 0;
    std::string savedIp;
    long long life = 5;
    long long checkMessage = 0;
    std::string message;
    std::string session;

    static constexpr std::size_t kRecordFields = 15;

    // The reply text. Text fields must not contain "|" or line breaks (the caller keeps them out).
    std::string Format() const;

    // From the fields of a reply split at "|": none when field 0 lacks "success", fewer than 15
    // fields, or an integer field that does not parse. The session is empty when absent.
    static std::optional<UserRecordLine> Parse(const std::vector<std::string>& fields);
};

}  // namespace Toffola::Protocol

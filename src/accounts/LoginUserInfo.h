#pragma once

#include <string>
#include <vector>

#include "platform/net/WebRequestForm.h"

namespace Toffola::Accounts {

// The account record. In this game Kills is the total score, Deaths the frontier level, Score
// the gems, Life the lives, Coins the coins, CheckMessage/Message an unread staff message.
// A fresh one is built for every sign-in and refresh reply.
class LoginUserInfo {
  public:
    enum class Status { NormalUser = 0, Admin = 1, Moderator = 2, Banned = 3 };

    std::string LoginName;
    std::string NickName;
    int Kills = 0;
    int Deaths = 1;
    int Score = 0;
    int Coins = 0;
    int Life = 5;
    int CheckMessage = 0;
    std::string Message;
    int PlayTime = 0;
    std::string IP;
    std::string SavedIP;
    int ID = 0;
    std::vector<std::string> FriendList;
    Status UserStatus = Status::NormalUser;
    // The session token the server issued with the record (the field after the record line);
    // kept in memory only and sent back as "session" with every request about the account.
    std::string Session;

    // Fills every field from the fields of a sign-in reply split at "|". False, with the record
    // unchanged, for a malformed line: field 0 without "success", fewer than 15 fields, an
    // integer field that does not parse or fit, or a role outside 0..3.
    bool ParseFullData(const std::vector<std::string>& data);
    // Splits at "/" and replaces the friend list; an empty line changes nothing.
    void SetFriends(const std::string& line);
    // Adds kills, deaths, score, Life and CheckMessage.
    Platform::WebForm& AddData(Platform::WebForm& form) const;
    void SetNewData(int score, int kills, int deaths);
    // Life, Score and Kills from `current`, CheckMessage from field 13 of `data`.
    void Update(const std::vector<std::string>& data, const LoginUserInfo& current);

    bool IsStaff() const { return UserStatus == Status::Admin || UserStatus == Status::Moderator; }
    // "NormalUser", "Admin", "Moderator", "Banned".
    static const char* StatusName(Status status);
};

}  // namespace Toffola::Accounts

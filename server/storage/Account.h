#pragma once

#include <string>

namespace Toffola::Server {

// Roles as the account record line carries them.
enum class AccountStatus { NormalUser = 0, Admin = 1, Moderator = 2, Banned = 3 };

// One player account as stored.
struct Account {
    long long id = 0;
    std::string loginName;
    std::string nickName;
    std::string passwordHash;  // Argon2id string
    std::string email;         // "none" when the account was made without an address
    bool active = true;        // false until the e-mail address is verified
    int status = 0;            // AccountStatus
    long long generation = 0;  // raised to revoke every session of the account
    long long kills = 0;       // total score
    long long deaths = 1;      // frontier level
    long long score = 0;       // gems
    long long coins = 0;
    long long life = 5;
    long long checkMessage = 0;
    std::string message;
    long long playTime = 0;
    std::string savedIp;
    std::string friends;
    std::string verifyKeyHash;  // digest of the mailed verification key; empty when none
    std::string resetKeyHash;   // digest of the mailed reset key; empty when none
    long long resetExpires = 0;
    long long createdAt = 0;
    long long lastLogin = 0;

    bool IsStaff() const {
        return status == static_cast<int>(AccountStatus::Admin) ||
               status == static_cast<int>(AccountStatus::Moderator);
    }
    bool IsBanned() const { return status == static_cast<int>(AccountStatus::Banned); }
};

}  // namespace Toffola::Server

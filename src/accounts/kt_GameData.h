#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace Toffola::Accounts {

// The game configuration record "Settings/kt_GameData" as the account code uses it: the game
// version compared with the server's at start, the first unlocked level of a new account, and
// the staff list (staff who sign in are added to it).
class kt_GameData {
  public:
    struct GameTeamInfo {
        enum class Role { Admin = 0, Moderator = 1 };
        std::string UserName;
        Role m_Role = Role::Admin;
        Platform::Color m_Color = Platform::Color::white();
    };
    struct VirtualCoinsInfo {
        int InitialCoins = 1;
    };

    std::string GameVersion = "1.0";
    VirtualCoinsInfo VirtualCoins;
    std::vector<GameTeamInfo> GameTeam;
    std::optional<GameTeamInfo> CurrentTeamUser;

    static constexpr const char* kResourcePath = "Settings/kt_GameData";

    // Loaded on first use (a missing record logs a warning and keeps the fresh values).
    static kt_GameData& Instance();
    static bool IsLoaded();
    // Forgets the loaded record (tests).
    static void Reload();

    // The staff entry of that user name, if any.
    const GameTeamInfo* FindTeamUser(const std::string& userName) const;
};

}  // namespace Toffola::Accounts

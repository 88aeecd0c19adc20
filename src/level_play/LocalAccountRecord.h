#pragma once

#include <string>
#include <vector>

#include "level_play/IAccountRecord.h"

namespace Toffola::Scripts::Level {

// An account record kept in memory: every save is remembered as the record stood when it was
// made, in order.
class LocalAccountRecord : public IAccountRecord {
  public:
    struct Save {
        std::string call;  // "SaveData" or "SaveNewCoins"
        AccountProgress record;
    };

    AccountProgress user;
    bool signedIn = true;
    std::vector<Save> saves;

    AccountProgress* LocalUser() override { return signedIn ? &user : nullptr; }
    void SaveData() override { saves.push_back({"SaveData", user}); }
    void SaveNewCoins() override { saves.push_back({"SaveNewCoins", user}); }
};

}  // namespace Toffola::Scripts::Level

#pragma once

namespace Toffola::Scripts::Level {

// The account fields a won level changes: the frontier level (Deaths), coins, the gem balance
// (Score) and the accumulated score (Kills).
struct AccountProgress {
    int Deaths = 1;
    int Coins = 0;
    int Score = 0;
    int Kills = 0;
};

// The account record as the level end books a win into it: the signed-in record and its two
// saves. The online record stands behind these calls once it exists.
class IAccountRecord {
  public:
    virtual ~IAccountRecord() = default;
    // The signed-in record, or none (nothing of the account is booked then).
    virtual AccountProgress* LocalUser() = 0;
    // Sends the whole record.
    virtual void SaveData() = 0;
    // Sends the new coin total.
    virtual void SaveNewCoins() = 0;
};

}  // namespace Toffola::Scripts::Level

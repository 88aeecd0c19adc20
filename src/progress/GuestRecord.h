#pragma once

#include "accounts/LoginUserInfo.h"
#include "level_play/IAccountRecord.h"

namespace Toffola::Scripts::Core {

// A guest has no account record: this one is kept on the device in the key-value store
// ("Guest.Life", "Guest.Score", ...) and never sent. It starts as a new account does (frontier
// 1, 5 lives, no gems). As the level end's record it books a guest's wins into the same store.
class GuestRecord : public Level::IAccountRecord {
  public:
    // The device's guest record, read from the store on first use after Reload.
    static Accounts::LoginUserInfo& User();
    // Writes it into the store and saves the store.
    static void Store();
    // Forgets what was read: the next use reads the store again (a new scene, another device
    // folder).
    static void Reload();

    Level::AccountProgress* LocalUser() override;
    void SaveData() override;
    void SaveNewCoins() override { SaveData(); }

  private:
    Level::AccountProgress progress_;
};

// The record the wallet, the map and the menus read and write: the signed-in account's
// (kt_DataBase.Instance.LocalUser), else the guest's record on the device.
class PlayerRecord {
  public:
    static Accounts::LoginUserInfo& Get();
    // Sends the signed-in record (kt_DataBase.SaveData), or stores the guest's.
    static void Save();
    static bool SignedIn();
    // The frontier level: the record's Deaths, 1 for a record that has none yet (0).
    static int Frontier();
};

}  // namespace Toffola::Scripts::Core

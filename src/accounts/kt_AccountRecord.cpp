/*
 * Lends the level end a copy of the signed-in account's four counters and books the copy back on
 * saving, or passes the calls on to the guest record. LocalUser() has to come first: it chooses
 * the side that later saves use and remembers which record was copied.
 */
#include "accounts/kt_AccountRecord.h"

#include "accounts/kt_DataBase.h"
#include "level_play/LocalAccountRecord.h"

namespace Toffola::Accounts {

namespace {
kt_DataBase* SignedIn() {
    kt_DataBase* db = kt_DataBase::Instance;
    return db && db->isLogged() && !db->isGuest() && db->LocalUser ? db : nullptr;
}
}  // namespace

kt_AccountRecord::kt_AccountRecord(std::shared_ptr<Scripts::Level::IAccountRecord> guest)
    : guest_(guest ? std::move(guest) : std::make_shared<Scripts::Level::LocalAccountRecord>()) {}

Scripts::Level::AccountProgress* kt_AccountRecord::LocalUser() {
    kt_DataBase* db = SignedIn();
    online_ = db != nullptr;
    if (!db) {
        bound_.reset();
        return guest_->LocalUser();
    }
    const LoginUserInfo& user = *db->LocalUser;
    progress_ = {user.Deaths, user.Coins, user.Score, user.Kills};
    bound_ = db->LocalUser;
    return &progress_;
}

bool kt_AccountRecord::WriteBack() {
    kt_DataBase* db = SignedIn();
    const auto user = bound_.lock();
    // The pointers are compared because a sign-in may have put a new record in place; the old copy
    // must not overwrite it.
    if (!db || !user || user != db->LocalUser) return false;
    user->Deaths = progress_.Deaths;
    user->Coins = progress_.Coins;
    user->Score = progress_.Score;
    user->Kills = progress_.Kills;
    return true;
}

void kt_AccountRecord::SaveData() {
    // online_ holds the choice made by the last LocalUser() call, so a win begun as a guest is
    // still booked as a guest's.
    if (!online_)
        guest_->SaveData();
    else if (WriteBack())
        kt_DataBase::Instance->SaveData();
}

void kt_AccountRecord::SaveNewCoins() {
    if (!online_)
        guest_->SaveNewCoins();
    else if (WriteBack())
        kt_DataBase::Instance->SaveNewCoins();
}

}  // namespace Toffola::Accounts

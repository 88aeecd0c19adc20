/*
 * Keeps the guest's record on the device and chooses between it and the signed-in account's. User
 * reads the store once into a static copy, Store writes that copy back, and Reload drops it.
 * PlayerRecord sends reads and saves through Holder, so both go to the same record.
 */
#include "progress/GuestRecord.h"

#include <algorithm>
#include <optional>

#include "accounts/kt_DataBase.h"
#include "platform/storage/PlayerPrefs.h"

namespace Toffola::Scripts::Core {

using Accounts::LoginUserInfo;
using Platform::PlayerPrefs;

namespace {

std::optional<LoginUserInfo>& Device() {
    static std::optional<LoginUserInfo> user;
    return user;
}

struct Field {
    const char* key;
    int LoginUserInfo::*member;
};
// User and Store both walk this table, so a new stored member needs one row here.
constexpr Field kFields[] = {{"Guest.Kills", &LoginUserInfo::Kills},
                             {"Guest.Deaths", &LoginUserInfo::Deaths},
                             {"Guest.Score", &LoginUserInfo::Score},
                             {"Guest.Coins", &LoginUserInfo::Coins},
                             {"Guest.Life", &LoginUserInfo::Life}};

}  // namespace

LoginUserInfo& GuestRecord::User() {
    auto& user = Device();
    if (!user) {
        user.emplace();
        user->LoginName = user->NickName = "Guest";
        // A key not stored yet leaves the member at its initial value.
        for (const Field& f : kFields)
            (*user).*f.member = PlayerPrefs::GetInt(f.key, (*user).*f.member);
    }
    return *user;
}

void GuestRecord::Store() {
    const LoginUserInfo& user = User();
    for (const Field& f : kFields)
        PlayerPrefs::SetInt(f.key, user.*f.member);
    PlayerPrefs::Save();
}

// Destroys the copy, so references obtained from User before this must not be used afterwards.
void GuestRecord::Reload() {
    Device().reset();
}

Level::AccountProgress* GuestRecord::LocalUser() {
    const LoginUserInfo& user = User();
    progress_ = {user.Deaths, user.Coins, user.Score, user.Kills};
    return &progress_;
}

// LocalUser hands out a copy without Life; changes to it reach the record here, and Life stays as
// it was.
void GuestRecord::SaveData() {
    LoginUserInfo& user = User();
    user.Deaths = progress_.Deaths;
    user.Coins = progress_.Coins;
    user.Score = progress_.Score;
    user.Kills = progress_.Kills;
    Store();
}

namespace {
// None unless a real account with a loaded record is signed in; callers then use the guest's.
Accounts::kt_DataBase* Holder() {
    Accounts::kt_DataBase* db = Accounts::kt_DataBase::Instance;
    return db && db->isLogged() && !db->isGuest() && db->LocalUser ? db : nullptr;
}
}  // namespace

bool PlayerRecord::SignedIn() {
    return Holder() != nullptr;
}

LoginUserInfo& PlayerRecord::Get() {
    Accounts::kt_DataBase* db = Holder();
    return db ? *db->LocalUser : GuestRecord::User();
}

int PlayerRecord::Frontier() {
    return std::max(1, Get().Deaths);
}

void PlayerRecord::Save() {
    if (Accounts::kt_DataBase* db = Holder())
        db->SaveData();
    else
        GuestRecord::Store();
}

}  // namespace Toffola::Scripts::Core

#pragma once

#include <memory>
#include <string>

#include "accounts/LoginUserInfo.h"
#include "accounts/kt_PortalisDataBase.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Toffola::Accounts {

// The single account holder: the signed-in record LocalUser, its saves, play time, the ban
// re-check while playing and the connectivity probe. Created by the sign-in screen, kept across
// scene loads. Other parts change a field of LocalUser and call SaveData() at once. A change the
// server could not be reached for is kept and sent again (every SaveRetryInterval seconds, and at
// once when the probe reaches the server again) until it is stored; meanwhile the game is offline
// and NoConnectionPanel says so.
class kt_Request;

class kt_DataBase : public Platform::Behaviour {
  public:
    static inline kt_DataBase* Instance = nullptr;
    // Raised after a change was stored on the server.
    static inline Platform::Event<const LoginUserInfo&> OnUpdateData;

    Platform::Ref<Platform::GameObject> NoConnectionPanel;
    // The signed-in record; replaced by a new object at every sign-in and refresh: readers
    // fetch it anew each time.
    std::shared_ptr<LoginUserInfo> LocalUser;
    float StartPlayTime = 0;
    bool isRunning = false;     // a connectivity probe is in flight
    bool isSavingData = false;  // a record save is in flight
    int TasksRunning = 0;       // record and play-time saves in flight
    // The password typed at the last sign-in (memory only).
    std::string CacheAccessToken;
    // Scene data: the probe runs while this is on (off where nothing may touch the network).
    bool runConnectionProbe = true;

    bool isLogged() const { return isLogged_; }
    bool isGuest() const { return isGuest_; }
    bool IsRunningTask() const { return TasksRunning > 0; }
    kt_PortalisDataBase* Data() const { return kt_PortalisDataBase::Instance(); }

    void OnLogin(std::shared_ptr<LoginUserInfo> info);
    // Guest play: no record is saved, stored or timed.
    void PlayAsGuest();

    void SaveData();
    Platform::RoutineHandle SaveData(int score, int kills, int deaths);
    void SaveNewCoins();
    void SetGameCoins(int coins);
    void SetGameScore(int score);
    void SetPlayTime(int plusSeconds);
    bool SubtractCoins(int coins);
    void SavenAllCoins(int Coins) { (void)Coins; }
    void RecordTime();
    void StopAndSaveTime();
    void BanComprobation();
    void GetUserInfo(const std::string& userName);
    void BanLocalUser(const std::string& reason);
    std::string GetUserToken() const;
    std::string GetUserTokenComplete() const;
    void FireUpdateData();

    // Adds the record's session ("session"), as every request about the own account carries it.
    void AddSession(Platform::WebForm& form) const;
    // Adds the acting staff account ("staff" and its "session") to a moderation request.
    void AddStaff(Platform::WebForm& form) const;

    // A change of the record is waiting to be stored or on its way: a refresh reply must not
    // replace the record now.
    bool HoldsUnsavedChange() const {
        return isSavingData || savePending_ || storesInFlight_ > 0 || HasUnsentChange();
    }
    // A change the server could not be reached for waits to be sent again.
    bool HasUnsentChange() const {
        return recordUnsent_ || coins_.unsent || score_.unsent || playTimeUnsent_;
    }
    // The server could not be reached: by the probe, or by the last attempt to store a change.
    bool IsOffline() const { return probeFailing_ || storeFailing_; }
    // Counts the changes handed to the holder for storing; a refresh reply asked for before
    // the last one is older than the record.
    unsigned ChangeCount() const { return changeCount_; }
    bool banCheckArmed() const { return banCheckArmed_; }
    // The server refused a store for an ended session: what waits is kept, and not sent again
    // until the account signs in again (AdoptSession).
    bool SessionEnded() const { return sessionEnded_; }
    // A sign-in again of the same account while changes wait: its session is taken and what
    // waits is sent at once; the record itself is kept (the server's copy is older).
    void AdoptSession(const LoginUserInfo& signedIn);
    // The sign-in again was refused: what waits stays on the device.
    void SessionNotRenewed();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    struct Sent {
        int kills, deaths, score, life, checkMessage;
        bool operator==(const Sent&) const = default;
    };
    static Sent Snapshot(const LoginUserInfo& user);

    Platform::Routine SaveRoutine();
    // The latest coin (or score) store asked for, and whether it still has to reach the server.
    struct StoredField {
        const char* name;
        unsigned issued = 0;
        int value = 0;
        bool unsent = false;
    };
    void Store(StoredField& field, int value);
    Platform::Routine StoreRoutine(StoredField& field, unsigned issue, int value);
    // Notes how the server answered a store: reached (any reply) or not.
    void NoteReached(bool reached);
    // True (and noted) when the server refused `request` for an ended session.
    bool NoteSessionRefused(const kt_Request& request);
    void RetryLater();
    void RetryUnsent();
    void ForgetUnsent();
    void ShowConnection();
    Platform::Routine PlayTimeRoutine(int plusSeconds);
    Platform::Routine BanCheckRoutine(kt_PortalisDataBase::URLType type, const char* bannedLog);
    Platform::Routine BanLocalUserRoutine(std::string reason);
    Platform::Routine ProbeRoutine();
    void ArmBanCheck();
    void DisarmBanCheck();
    bool CanStore() const { return isLogged_ && LocalUser && !isGuest_; }

    bool isLogged_ = false;
    bool isGuest_ = false;
    bool savePending_ = false;
    int storesInFlight_ = 0;
    unsigned changeCount_ = 0;
    bool banCheckArmed_ = false;
    bool probeFailing_ = false;
    bool storeFailing_ = false;
    bool recordUnsent_ = false;
    bool playTimeUnsent_ = false;
    bool sessionEnded_ = false;
    bool renewRefusedLogged_ = false;
    float nextRetryAt_ = 0;
    StoredField coins_{"coins"};
    StoredField score_{"score"};
};

}  // namespace Toffola::Accounts

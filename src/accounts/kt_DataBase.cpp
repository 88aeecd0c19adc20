/*
 * Holds the signed-in account across scene loads and sends its changes to the server. OnLogin()
 * sets LocalUser, and each kind of change has a coroutine that sends a form and reads the reply. A
 * store that cannot reach the server, or is refused because the session ended, marks its part as
 * unsent; Update() has the marked parts sent again when the retry time comes. An ended session
 * holds them back until the same account signs in again, while another account or guest play
 * discards them.
 */
#include "accounts/kt_DataBase.h"

#include <cmath>

#include "accounts/kt_DataBaseUtils.h"
#include "accounts/kt_GameData.h"
#include "accounts/kt_Request.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "protocol/ReplyText.h"

namespace Toffola::Accounts {

using Platform::Log;
using Protocol::ReplyText;
using URLType = kt_PortalisDataBase::URLType;

namespace {

constexpr const char* kBanCheck = "BanComprobation";
constexpr float kProbeGiveUpSeconds = 10.0f;

// The probe's wait: until the GET is done, or it has run 10 s of frames with at most half of
// its reply received.
struct ProbeWait {
    kt_Request& request;
    float elapsed = 0;
    // False ends the wait. At 10 s with half the reply received the probe gives up; with 0.6
    // received it goes on until the request is done. A probe given up this way is not done, which
    // ProbeRoutine() counts as a failure.
    bool keepWaiting() {
        if (!request.keepWaiting()) return false;
        elapsed += Platform::Time::deltaTime();
        return !(elapsed >= kProbeGiveUpSeconds && request.downloadProgress() <= 0.5f);
    }
};

}  // namespace

void kt_DataBase::Awake() {
    if (Instance && Instance != this) {
        // One holder: a second one (a template built again) gives way to the first.
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
    RegisterInvokable(kBanCheck, [this] { BanComprobation(); });
}

void kt_DataBase::OnDestroy() {
    // Only the registered holder clears the pointer. A duplicate destroyed by Awake() also gets
    // here and must not unregister the first one.
    if (Instance == this) Instance = nullptr;
}

void kt_DataBase::Update() {
    // isRunning allows one probe at a time; when it has ended, a later frame starts the next while
    // probing is switched on.
    if (runConnectionProbe && !isRunning && Data()) StartCoroutine(ProbeRoutine());
    if (HasUnsentChange() && Platform::Time::unscaledTime() >= nextRetryAt_) RetryUnsent();
    ShowConnection();
}

// A StartPlayTime of 0 means that nothing is being tracked, so a resume does not start a count
// that RecordTime() never began.
void kt_DataBase::OnApplicationPause(bool paused) {
    // Time spent paused is not play time: a pause reports what was played, a resume starts
    // counting again.
    if (paused)
        StopAndSaveTime();
    else if (StartPlayTime > 0)
        StartPlayTime = Platform::Time::realtimeSinceStartup();
}

void kt_DataBase::OnApplicationQuit() {
    StopAndSaveTime();
}

// --- Sign-in -----------------------------------------------------------------------------------

void kt_DataBase::OnLogin(std::shared_ptr<LoginUserInfo> info) {
    if (!info) return;
    // There are three outcomes: another login name drops the waiting changes, the same name with
    // waiting changes keeps the local record and takes over only the new session, and otherwise
    // the new record simply replaces the old.
    if (LocalUser && LocalUser->LoginName != info->LoginName) {
        // What another account could not store is not sent on behalf of this one.
        ForgetUnsent();
    } else if (LocalUser && HasUnsentChange()) {
        // The same account signed in again while its changes wait: the server's copy is older.
        AdoptSession(*info);
        // Pointing info at the existing record makes the assignment below keep that object, so a
        // kt_AccountRecord bound to it can still write back.
        info = LocalUser;
    }
    isLogged_ = true;
    LocalUser = std::move(info);
    isGuest_ = false;
    if (const auto* settings = Data(); settings && settings->BanComprobationInMid) ArmBanCheck();
    if (LocalUser->IsStaff()) {
        kt_GameData& game = kt_GameData::Instance();
        // OnLogin() also runs on refreshes, so the look-up keeps a staff member from being added
        // to the team list again each time.
        if (!game.FindTeamUser(LocalUser->NickName)) {
            kt_GameData::GameTeamInfo entry;
            entry.UserName = LocalUser->NickName;
            const bool admin = LocalUser->UserStatus == LoginUserInfo::Status::Admin;
            entry.m_Role = admin ? kt_GameData::GameTeamInfo::Role::Admin
                                 : kt_GameData::GameTeamInfo::Role::Moderator;
            entry.m_Color = admin ? Platform::Color::red() : Platform::Color::blue();
            game.GameTeam.push_back(entry);
            game.CurrentTeamUser = entry;
        }
    }
}

// LocalUser is not cleared here; the two flags mark guest play, and kt_AccountRecord tests them
// before it uses the record.
void kt_DataBase::PlayAsGuest() {
    isGuest_ = true;
    isLogged_ = false;
    ForgetUnsent();
    DisarmBanCheck();
}

void kt_DataBase::AddSession(Platform::WebForm& form) const {
    // The field is added even without an account, with an empty value, so the form keeps the same
    // shape.
    form.AddField("session", LocalUser ? LocalUser->Session : std::string());
}

void kt_DataBase::AddStaff(Platform::WebForm& form) const {
    form.AddField("staff", LocalUser ? LocalUser->LoginName : std::string());
    AddSession(form);
}

std::string kt_DataBase::GetUserToken() const {
    const auto* settings = Data();
    if (!settings) return {};
    std::string digest = kt_DataBaseUtils::Md5Sum(settings->SecretKey);
    for (char& c : digest)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return digest;
}

std::string kt_DataBase::GetUserTokenComplete() const {
    return kt_DataBaseUtils::Signature(LocalUser ? LocalUser->LoginName : std::string());
}

void kt_DataBase::FireUpdateData() {
    if (LocalUser && !OnUpdateData.empty()) OnUpdateData.Invoke(*LocalUser);
}

// --- Saving the record -------------------------------------------------------------------------

kt_DataBase::Sent kt_DataBase::Snapshot(const LoginUserInfo& user) {
    // These are the five values that AddData() puts into the form, so equal snapshots mean that
    // another save would send nothing new. A field added to one has to be added to the other.
    return {user.Kills, user.Deaths, user.Score, user.Life, user.CheckMessage};
}

// Calls made during a running save start no second request; however many there are, they lead to a
// single follow-up by SaveRoutine().
void kt_DataBase::SaveData() {
    if (!CanStore()) return;
    ++changeCount_;
    if (isSavingData) {
        // Goes out when the save in flight is answered, if the record changed since it left.
        savePending_ = true;
        return;
    }
    StartCoroutine(SaveRoutine());
}

// The handle is empty both when nothing can be stored and when the change was left to a save
// already running, so an empty handle does not mean that the change was lost.
Platform::RoutineHandle kt_DataBase::SaveData(int score, int kills, int deaths) {
    if (!CanStore()) return {};
    LocalUser->SetNewData(score, kills, deaths);
    ++changeCount_;
    if (isSavingData) {
        savePending_ = true;
        return {};
    }
    return StartCoroutine(SaveRoutine());
}

Platform::Routine kt_DataBase::SaveRoutine() {
    ++TasksRunning;
    isSavingData = true;
    // Repeats while the record has moved on during the wait. If 10 kills were sent and a
    // SaveData() call came in at 12, the loop sends 12; had nothing differed from the sent
    // snapshot, it would stop.
    for (bool again = true; again;) {
        // Cleared before the snapshot is taken, so a SaveData() call during the wait below sets it
        // afresh and is noticed.
        savePending_ = false;
        const std::shared_ptr<LoginUserInfo> user = LocalUser;
        const Sent sent = Snapshot(*user);
        Platform::WebForm form;
        user->AddData(form);
        form.AddField("name", user->LoginName);
        form.AddField("typ", 1);
        form.AddField("hash", kt_DataBaseUtils::Signature(user->LoginName));
        AddSession(form);
        kt_Request request(URLType::DataBase, form);
        co_await request;
        // The record goes out whole, so only the last attempt's fate matters.
        recordUnsent_ = request.failed() || NoteSessionRefused(request);
        if (request.failed()) {
            // storeFailing_ still holds the state before this attempt, because NoteReached() runs
            // further down. That limits the warning to the first failure of an outage.
            if (!storeFailing_) Log::Warning("Error: " + request.error());
        } else if (ReplyText::Contains(request.text(), ReplyText::kSuccess)) {
            Log::Info("<color=green>User data save!</color>");
            FireUpdateData();
        } else {
            Log::Warning(request.text());
        }
        NoteReached(!request.failed());
        // CanStore() is asked again because the player may have switched to guest play during the
        // wait, and it is tested before LocalUser is dereferenced.
        again = savePending_ && CanStore() && !(Snapshot(*LocalUser) == sent);
    }
    savePending_ = false;
    --TasksRunning;
    isSavingData = false;
}

// --- Coins and score ---------------------------------------------------------------------------

void kt_DataBase::SetGameCoins(int coins) {
    Store(coins_, coins);
}

void kt_DataBase::SetGameScore(int score) {
    Store(score_, score);
}

void kt_DataBase::Store(StoredField& field, int value) {
    if (!CanStore()) return;
    ++changeCount_;
    // This store carries the latest value: an earlier one that failed is not sent again.
    field.value = value;
    field.unsent = false;
    // Every store gets its own number. If stores 5 and 6 are both waiting, the answer to 5 no
    // longer equals `issued` and cannot change the unsent mark that belongs to 6.
    StartCoroutine(StoreRoutine(field, ++field.issued, value));
}

void kt_DataBase::SaveNewCoins() {
    if (LocalUser) SetGameCoins(LocalUser->Coins);
}

// True means that the store was started, not that the server accepted it; the answer arrives later
// in StoreRoutine().
bool kt_DataBase::SubtractCoins(int coins) {
    if (!CanStore()) return false;
    const int balance = LocalUser->Coins - coins;
    if (balance <= 0) {
        Log::Warning("User wallet can't be negative, coins will not be saved!.");
        return false;
    }
    SetGameCoins(balance);
    return true;
}

Platform::Routine kt_DataBase::StoreRoutine(StoredField& stored, unsigned issue, int value) {
    ++storesInFlight_;
    const char* field = stored.name;
    // This request names the account by its ID, where the record and play-time requests use the
    // login name. The signature has to cover the same ID.
    const std::string id = std::to_string(LocalUser->ID);
    Platform::WebForm form;
    form.AddField(field, value);
    form.AddField("name", id);
    form.AddField("typ", 6);
    form.AddField("hash", kt_DataBaseUtils::Signature(id));
    AddSession(form);
    kt_Request request(URLType::DataBase, form);
    co_await request;
    --storesInFlight_;
    // The field is recognised by its address, so `stored` has to be the member itself and not a
    // copy.
    const bool coins = &stored == &coins_;
    // A later store of the same field carries a newer value; this answer decides nothing then.
    const bool refused = !request.isNetworkError() && NoteSessionRefused(request);
    if (issue == stored.issued) stored.unsent = request.isNetworkError() || refused;
    // Read before NoteReached() overwrites it, so that only the first failure of an outage is
    // logged.
    const bool wasFailing = storeFailing_;
    NoteReached(!request.isNetworkError());
    if (request.isNetworkError()) {
        if (!wasFailing) Log::Warning("Error: " + request.error());
    } else if (ReplyText::Contains(request.text(), ReplyText::kStored)) {
        if (coins) {
            Log::Info("Player coins store successfully!");
        } else {
            // On this path the local score changes only after the server has confirmed the store.
            // LocalUser is tested again because the routine has been waiting.
            if (LocalUser) LocalUser->Score = value;
            Log::Info("Player score store successfully!");
        }
        FireUpdateData();
    } else {
        Log::Warning(request.text());
    }
}

// --- Play time ---------------------------------------------------------------------------------

void kt_DataBase::RecordTime() {
    StartPlayTime = Platform::Time::realtimeSinceStartup();
    Log::Info("Start track play time on : " + std::to_string(StartPlayTime));
}

void kt_DataBase::StopAndSaveTime() {
    if (!LocalUser || isGuest_ || StartPlayTime <= 0) return;
    const float now = Platform::Time::realtimeSinceStartup();
    // Only whole seconds are reported. After 12.7 s, 12 are sent and the start moves forward by
    // 12, so the remaining 0.7 s count towards the next report.
    const int seconds = static_cast<int>(std::floor(now - StartPlayTime));
    // Less than a second sends nothing and leaves the start alone, so short spans add up and are
    // not dropped.
    if (seconds <= 0) return;
    // The reported seconds are taken off the tracked span, so the next report sends only what
    // was played after it (a failed report gives them back).
    StartPlayTime += static_cast<float>(seconds);
    SetPlayTime(seconds);
}

void kt_DataBase::SetPlayTime(int plusSeconds) {
    if (!CanStore()) return;
    StartCoroutine(PlayTimeRoutine(plusSeconds));
}

Platform::Routine kt_DataBase::PlayTimeRoutine(int plusSeconds) {
    ++TasksRunning;
    ++storesInFlight_;
    const std::string name = LocalUser->LoginName;
    Platform::WebForm form;
    form.AddField("playTime", plusSeconds);
    form.AddField("name", name);
    form.AddField("typ", 3);
    form.AddField("hash", kt_DataBaseUtils::Signature(name));
    AddSession(form);
    kt_Request request(URLType::DataBase, form);
    co_await request;
    --storesInFlight_;
    // Reaching the server is not enough: without the marker in the reply the seconds count as not
    // saved and are given back at the end.
    const bool saved =
        !request.failed() && ReplyText::Contains(request.text(), ReplyText::kPlayTimeSaved);
    // The seconds are given back below; they go out again with the next report.
    playTimeUnsent_ = request.failed() || NoteSessionRefused(request);
    const bool wasFailing = storeFailing_;
    NoteReached(!request.failed());
    if (request.failed()) {
        if (!wasFailing) Log::Warning("Error: " + request.error());
    } else if (saved && LocalUser) {
        // The local total grows only by seconds the server has confirmed, so a report sent again
        // is not counted twice here.
        LocalUser->PlayTime += plusSeconds;
        Log::Info("Save Time: " + std::to_string(plusSeconds) +
                  " Total Play Time: " + kt_DataBaseUtils::TimeFormat(LocalUser->PlayTime));
        FireUpdateData();
    } else {
        Log::Warning(request.text());
    }
    // Undoes the shift made in StopAndSaveTime(): after a failed report of 12 s the start moves
    // back by 12, and the next report includes them. With tracking off there is no span to return
    // them to.
    if (!saved && StartPlayTime > 0) StartPlayTime -= static_cast<float>(plusSeconds);
    --TasksRunning;
}

// --- Bans --------------------------------------------------------------------------------------

void kt_DataBase::ArmBanCheck() {
    // Every sign-in and refresh arms it; one already armed keeps its schedule, so a refresh in
    // every frame does not push the next check away for ever.
    if (banCheckArmed_) return;
    const auto* settings = Data();
    // The interval is at least one second, so a setting of 0 gives 1; without settings the check
    // runs every 10 s.
    const float every = settings ? static_cast<float>(std::max(settings->CheckBanEach, 1)) : 10.f;
    InvokeRepeating(kBanCheck, every, every);
    banCheckArmed_ = true;
}

void kt_DataBase::DisarmBanCheck() {
    CancelInvoke(kBanCheck);
    // The flag has to fall together with the schedule, or ArmBanCheck() would take the check for
    // running and not start it again.
    banCheckArmed_ = false;
}

void kt_DataBase::BanComprobation() {
    if (!LocalUser) return;
    StartCoroutine(BanCheckRoutine(URLType::BanList, "You're banned"));
}

void kt_DataBase::GetUserInfo(const std::string& userName) {
    (void)userName;  // the signed-in account is checked, whatever name is given
    if (!LocalUser) return;
    StartCoroutine(BanCheckRoutine(URLType::RequestUser, "You banned"));
}

// Serves both the repeating check and GetUserInfo(); the request type selects the address and the
// "typ" value. Callers must have tested LocalUser, which is dereferenced at once.
Platform::Routine kt_DataBase::BanCheckRoutine(URLType type, const char* bannedLog) {
    Platform::WebForm form;
    form.AddField("typ", type == URLType::BanList ? 1 : 2);
    form.AddField("name", LocalUser->LoginName);
    kt_Request request(type, form);
    co_await request;
    if (request.failed()) {
        Log::Warning("Error: " + request.error());
        // A failed request also ends the repeating schedule; the next OnLogin() arms it again if
        // the settings ask for mid-game checks.
        DisarmBanCheck();
    } else if (ReplyText::Contains(request.text(), ReplyText::kBanned)) {
        Log::Warning(bannedLog);
        // Back to the sign-in screen; its next sign-in arms the check again.
        DisarmBanCheck();
        kt_DataBaseUtils::LoadLevel(0);
    }
}

void kt_DataBase::BanLocalUser(const std::string& reason) {
    if (!LocalUser) return;
    StartCoroutine(BanLocalUserRoutine(reason));
}

Platform::Routine kt_DataBase::BanLocalUserRoutine(std::string reason) {
    const std::string name = LocalUser->LoginName;
    Platform::WebForm form;
    form.AddField("name", name);
    form.AddField("reason", reason);
    form.AddField("myIP", LocalUser->IP);
    form.AddField("mBy", "Admin");
    form.AddField("type", 1);
    form.AddField("hash", kt_DataBaseUtils::Signature(name));
    AddSession(form);
    kt_Request request(URLType::Ban, form);
    co_await request;
    if (request.failed())
        Log::Warning("Error: " + request.error());
    else if (ReplyText::Contains(request.text(), ReplyText::kSuccess)) {
        Log::Info("Banned");
        FireUpdateData();
    } else {
        Log::Warning(request.text());
    }
    // Runs after every outcome, so the scene changes even when the request failed or the server
    // refused the ban.
    kt_DataBaseUtils::LoadLevel(0);
}

// --- Connectivity probe ------------------------------------------------------------------------

Platform::Routine kt_DataBase::ProbeRoutine() {
    isRunning = true;
    kt_Request request(Data()->ProbeUrl());
    ProbeWait wait{request};
    co_await wait;
    // Evaluated before Abort(), so that cancelling the request cannot influence the result.
    const bool failed = !request.isDone() || request.failed();
    request.Abort();
    if (failed) {
        // Once per outage, not once a frame.
        if (!probeFailing_) Log::Warning("Load Failed");
    } else if (probeFailing_) {
        nextRetryAt_ = 0;  // the server is back: what waits is sent at once
    }
    // Updated only now because the branches above need the previous result to tell the start and
    // the end of an outage.
    probeFailing_ = failed;
    ShowConnection();
    isRunning = false;
}

// --- Offline -----------------------------------------------------------------------------------

void kt_DataBase::RetryLater() {
    const auto* settings = Data();
    // Without loaded settings the interval comes from a default-constructed settings object, so
    // the default is kept in one place.
    nextRetryAt_ =
        Platform::Time::unscaledTime() +
        (settings ? settings->SaveRetryInterval : kt_PortalisDataBase().SaveRetryInterval);
}

void kt_DataBase::NoteReached(bool reached) {
    // Only the first failure of an outage sets the retry time here; during the outage
    // RetryUnsent() moves it on, and a further failure does not postpone it.
    if (!reached && !storeFailing_) RetryLater();
    storeFailing_ = !reached;
    ShowConnection();
}

void kt_DataBase::RetryUnsent() {
    // One attempt at a time: what is in flight is answered first.
    if (!CanStore() || isSavingData || storesInFlight_ > 0 || sessionEnded_) return;
    // The next time is set before anything is sent; otherwise the old time would still be past due
    // and Update() could try again as soon as these requests ended.
    RetryLater();
    if (recordUnsent_) StartCoroutine(SaveRoutine());
    // A repeat keeps the number of the store it stands for and does not take a new one, so a
    // Store() call made meanwhile still outranks it.
    for (StoredField* field : {&coins_, &score_})
        if (field->unsent) StartCoroutine(StoreRoutine(*field, field->issued, field->value));
    if (playTimeUnsent_) {
        // The failed seconds are already back in the tracked span, so StopAndSaveTime() reports
        // them together with the time played since. Another failure sets the flag again.
        playTimeUnsent_ = false;
        StopAndSaveTime();
    }
}

void kt_DataBase::ForgetUnsent() {
    recordUnsent_ = playTimeUnsent_ = coins_.unsent = score_.unsent = false;
    // The ended session belonged to the account being left; keeping the flag would block the
    // retries of the next one.
    sessionEnded_ = false;
}

// Returns true only for an answered request whose reply says there is no session; a failed request
// tells nothing about it. The warning appears once until the session is renewed.
bool kt_DataBase::NoteSessionRefused(const kt_Request& request) {
    if (request.failed() || !ReplyText::Contains(request.text(), ReplyText::kNoSession))
        return false;
    if (!sessionEnded_)
        Log::Warning(
            "The session has ended: the changes are kept until the account signs in "
            "again");
    sessionEnded_ = true;
    return true;
}

void kt_DataBase::AdoptSession(const LoginUserInfo& signedIn) {
    if (!LocalUser || LocalUser->LoginName != signedIn.LoginName) return;
    LocalUser->Session = signedIn.Session;
    // The new token is taken in any case, but the steps below matter only if changes were held
    // back by an ended session.
    if (!sessionEnded_) return;
    sessionEnded_ = false;
    renewRefusedLogged_ = false;
    // Zero lies in the past for the test in Update(), so the kept changes go out without waiting
    // for the interval.
    nextRetryAt_ = 0;
    Log::Info("Signed in again: the kept changes are sent");
}

void kt_DataBase::SessionNotRenewed() {
    // Logged once for each ended session; AdoptSession() resets the flag when the account has
    // signed in again.
    if (!sessionEnded_ || renewRefusedLogged_) return;
    renewRefusedLogged_ = true;
    Log::Warning(
        "Could not sign in again: the changes stay on this device until the account "
        "signs in");
}

void kt_DataBase::ShowConnection() {
    auto* panel = NoConnectionPanel.Get();
    // Update() calls this every frame, so the panel is switched only when its state differs from
    // the connection's.
    if (panel && panel->activeSelf() != IsOffline()) panel->SetActive(IsOffline());
}

}  // namespace Toffola::Accounts

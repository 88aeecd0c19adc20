/*
 * Drives the sign-in screen: the start-up check, the panels, sign-in, registration, password reset
 * and change, and the repeated background refresh of the signed-in record. A typed request passes
 * BeginRequest, which lets one run at a time; its routine then posts a form, reads the reply and
 * normally closes with EndRequest. Sign-in and refresh both parse the reply into a new
 * LoginUserInfo, which HandOver gives to the account holder. The refresh is started by Update
 * outside that gate, with the remembered credentials, and gives way to changes the holder has not
 * stored yet.
 */
#include "accounts/kt_Portalis.h"

#include "accounts/kt_BanSystem.h"
#include "accounts/kt_DataBase.h"
#include "accounts/kt_DataBaseUtils.h"
#include "accounts/kt_GameData.h"
#include "accounts/kt_PortalisDataBase.h"
#include "accounts/kt_Request.h"
#include "accounts/kt_SignIn.h"
#include "accounts/kt_UI.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "protocol/ReplyText.h"
#include "protocol/SignInError.h"

namespace Toffola::Accounts {

using Platform::Log;
using Protocol::ReplyText;
using URLType = kt_PortalisDataBase::URLType;

namespace {
bool IsSuccess(const std::string& reply) {
    return ReplyText::Contains(reply, ReplyText::kSuccess);
}

// Counts a routine of the sign-in family while it runs (to its end, whichever way it ends).
struct Running {
    explicit Running(int& count) : count_(count) { ++count_; }
    ~Running() { --count_; }
    // A copy would lower the count twice for one raise.
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

  private:
    int& count_;
};
}  // namespace

// --- Life --------------------------------------------------------------------------------------

void kt_Portalis::Awake() {
    if (Instance && Instance != this) {
        // The sign-in screen opened again: the controller kept from the last one (refreshing
        // in the background) gives way, so one refresh runs.
        Destroy(Instance->gameObject());
    }
    Instance = this;
    // The holder outlives scene loads, so one left from an earlier sign-in screen is used again.
    if (!kt_DataBase::Instance) Platform::Templates::Instantiate(DataBaseTemplate);
    DataBase = kt_DataBase::Instance;
    kt_UI::SetInteractable(GuestButton, false);
    kt_UI::SetActive(AdminPanelButon, false);
    kt_UI::SetActive(ClanButton, false);
}

void kt_Portalis::OnDestroy() {
    // A controller replaced in Awake can be destroyed after the new one has registered itself, so
    // only the current one may clear Instance.
    if (Instance == this) Instance = nullptr;
}

void kt_Portalis::Start() {
    ChangePanel(kSignIn);
    ShowLoading(false);
    StartCoroutine(StartUpRoutine());
}

void kt_Portalis::Update() {
    if (refreshInFlight_ || !kt_PortalisDataBase::Instance()) return;
    if (Platform::Time::time() < nextRefreshAt_) return;
    // Credentials the server refused are not sent again while their generation is still the stored
    // one. Another generation, or a successful typed sign-in, lifts the block.
    if (refreshRefused_ && remembered_.generation() == refusedGeneration_) return;
    StartCoroutine(RefreshRoutine());
}

// Wider than isRequesting: start-up, panel changes, the fade and the ban check count too. The
// background refresh does not.
bool kt_Portalis::busy() const {
    const kt_BanSystem* ban = Ban.Get();
    return startingUp_ || panelChanges_ > 0 || fading_ || routines_ > 0 ||
           (ban && ban->processing());
}

// Routines ask for the holder again after a wait, since it may have changed while the request was
// out.
kt_DataBase* kt_Portalis::Holder() const {
    return DataBase ? DataBase.Get() : kt_DataBase::Instance;
}

// --- Start-up ----------------------------------------------------------------------------------

Platform::Routine kt_Portalis::StartUpRoutine() {
    const kt_PortalisDataBase* settings = kt_PortalisDataBase::Instance();
    if (!settings) co_return;
    startingUp_ = true;
    if (auto* ban = Ban.Get()) ban->ShowChecking(true);
    co_await Platform::NextFrame{};
    const kt_GameData& game = kt_GameData::Instance();
    kt_Request request(settings->GetUrl(URLType::Init));
    co_await request;
    startingUp_ = false;
    // The settings are fetched again because they may have gone during the request.
    if (!(settings = kt_PortalisDataBase::Instance())) co_return;
    if (request.failed()) {
        Log::Warning("Error: " + request.error());
        // Without a server nothing can be checked; a guest plays on the device's own record.
        AllowGuestOffline();
        co_return;
    }
    const auto fields = ReplyText::SplitFields(request.text());
    if (fields.size() != 2) {
        Log::Warning("Error: the start-up reply is not an address and a version");
        co_return;
    }
    currentIP_ = fields[0];
    // The versions are compared as text, so any difference counts as outdated: "1.0" against
    // "1.00", or a game newer than the server. The ban check is then not started.
    if (settings->CheckGameVersion && game.GameVersion != fields[1]) {
        kt_UI::SetActive(OutdatedUI, true);
        kt_UI::SetActive(OutdatedUI2, true);
        if (auto* ban = Ban.Get()) ban->ShowChecking(false);
        Log::Warning("Outdated version: " + game.GameVersion + " - " + fields[1]);
        co_return;
    }
    if (settings->DetectBan) {
        if (auto* ban = Ban.Get()) ban->Process();
    } else if (auto* ban = Ban.Get()) {
        ban->ShowChecking(false);
    }
}

// --- Panels, messages, scenes ------------------------------------------------------------------

void kt_Portalis::ChangePanel(int id) {
    StartCoroutine(ChangePanelRoutine(id));
}

Platform::Routine kt_Portalis::ChangePanelRoutine(int id) {
    const Running running(panelChanges_);
    // Half the clip's length, so the panels swap in the middle of the animation: a clip of 1
    // second waits 0.5. Without an animator, controller, state or clip the wait stays 0.
    float wait = 0;
    if (auto* anim = PanelAnim.Get()) {
        anim->Play("change", 0);
        if (anim->controller)
            if (const auto* state = anim->controller->FindState(anim->currentStateName());
                state && state->clip)
                wait = state->clip->length / 2;
    }
    co_await Platform::WaitForSeconds(wait);
    // This has to come before the panels go off: a form inside one of them would no longer count
    // as active and would miss the call.
    if (auto* form = SignIn.Get(); form && form->isActiveAndEnabled()) form->OnDeactivated();
    for (const auto& panel : Panels)
        kt_UI::SetActive(panel, false);
    // An id outside the list leaves all panels hidden.
    if (id >= 0 && id < static_cast<int>(Panels.size()))
        kt_UI::SetActive(Panels[static_cast<std::size_t>(id)], true);
}

void kt_Portalis::SetLogText(const std::string& text) {
    kt_UI::SetText(LogText, text);
}

std::string kt_Portalis::ErrorMessage(const std::string& reply) {
    // The backend's own codes beyond the table's nine.
    switch (Protocol::kt_DataBaseUtils::TryParseInt(reply).value_or(0)) {
        case 10:
            return "The server could not accept this request.";
        case 11:
            return "Too many attempts, please wait a few minutes and try again.";
        case 12:
            return "This reset key is wrong, used already or expired.";
        case 13:
            return "The server is busy, please try again in a moment.";
        default:
            return Protocol::SignInErrorText::Message(reply);
    }
}

void kt_Portalis::ErrorType(const std::string& error) {
    SetLogText(ErrorMessage(error));
    // A reply that is no code at all is worth a line in the log.
    if (!Protocol::kt_DataBaseUtils::TryParseInt(error))
        Log::Warning("Sign-in: the server answered with no known reply");
    // Text that does not parse yields an empty optional, which equals no code, so only the real
    // NotVerified code opens the panel.
    if (Protocol::kt_DataBaseUtils::TryParseInt(error) ==
        static_cast<int>(Protocol::SignInError::NotVerified))
        ChangePanel(kVerifyEmail);
}

std::string kt_Portalis::Md5Sum(const std::string& input) {
    return kt_DataBaseUtils::Md5Sum(input);
}

void kt_Portalis::ShowLoading(bool show) {
    kt_UI::SetActive(LoadingUI, show);
}

void kt_Portalis::ShowTerms(bool active) {
    kt_UI::SetActive(TermsAndConditions, active);
}

void kt_Portalis::RemoveLogin() {
    kt_UI::SetActive(LoginUI, false);
}

void kt_Portalis::AllowGuestOffline() {
    if (auto* ban = Ban.Get()) ban->ShowChecking(false);
    kt_UI::SetInteractable(GuestButton, true);
}

void kt_Portalis::PlayAsGuest() {
    // The holder is switched to guest play before the fade starts, so the next scene already finds
    // it in that state.
    if (kt_DataBase* db = Holder()) db->PlayAsGuest();
    Continue();
}

void kt_Portalis::Continue() {
    if (const auto* settings = kt_PortalisDataBase::Instance())
        StartCoroutine(FadeAndLoad(settings->OnLoginLoadLevel));
}

void kt_Portalis::LoadAdminPanel() {
    StartCoroutine(FadeAndLoad("AdminPanel"));
}

void kt_Portalis::LoadClanMenu() {
    StartCoroutine(FadeAndLoad("ClanMenu"));
}

Platform::Routine kt_Portalis::FadeAndLoad(std::string scene) {
    // A call during a running fade is dropped: the scene asked for first is the one that loads.
    if (fading_) co_return;
    // A scene the build does not have would leave the screen faded out for good.
    if (!Platform::SceneManager::Has(scene)) {
        Log::Error("There is no scene named " + scene);
        co_return;
    }
    fading_ = true;
    if (auto* fade = FadeAlpha.Get()) {
        fade->gameObject()->SetActive(true);
        fade->alpha = 0;
    }
    while (true) {
        // Fetched again each frame because the fade object may disappear during the wait; the
        // scene then loads without further fading. Alpha grows by 2 per second, so going from 0 to
        // 1 takes about half a second.
        auto* fade = FadeAlpha.Get();
        if (!fade || fade->alpha >= 1) break;
        fade->alpha += Platform::Time::deltaTime() * 2;
        co_await Platform::NextFrame{};
    }
    fading_ = false;
    kt_DataBaseUtils::LoadLevel(scene);
}

// --- The sign-in family ------------------------------------------------------------------------

bool kt_Portalis::BeginRequest() {
    // False leaves the screen untouched. After true the caller's routine owns the busy state and
    // must reach EndRequest, or every later request is turned away here.
    if (isRequesting || !kt_PortalisDataBase::Instance()) return false;
    isRequesting = true;
    ShowLoading(true);
    SetLogText("");
    return true;
}

// The log text is left alone, so the result message of the request stays readable.
void kt_Portalis::EndRequest() {
    ShowLoading(false);
    isRequesting = false;
}

// Shared by the typed sign-in and the background refresh, so the form's OnLogin runs at each
// refresh that replaces the record, too. The address is filled in first because the holder
// receives the record right after.
void kt_Portalis::HandOver(const std::shared_ptr<LoginUserInfo>& info, const std::string& pass) {
    info->IP = currentIP_;
    if (kt_DataBase* db = Holder()) {
        db->OnLogin(info);
        db->CacheAccessToken = pass;
    }
    LocalUserInfo = info;
    if (auto* form = SignIn.Get()) form->OnLogin(*info);
}

void kt_Portalis::Login(const std::string& user, const std::string& pass) {
    if (!BeginRequest()) return;
    StartCoroutine(LoginRoutine(user, pass));
}

// The strings are taken by value: the routine goes on after Login has returned, when references to
// the caller's arguments could be dead. The other request routines do the same.
Platform::Routine kt_Portalis::LoginRoutine(std::string user, std::string pass) {
    const Running running(routines_);
    Platform::WebForm form;
    form.AddField("name", user);
    form.AddField("password", pass);
    kt_Request request(URLType::Login, form);
    co_await request;
    if (request.failed()) {
        Log::Warning("Error: " + request.error());
        EndRequest();
        co_return;
    }
    const auto fields = ReplyText::SplitFields(request.text());
    // Only the first field is tested, so the marker inside later account data, a nickname for
    // example, does not count as success.
    if (!IsSuccess(fields[0])) {
        ErrorType(request.text());
        EndRequest();
        co_return;
    }
    auto info = std::make_shared<LoginUserInfo>();
    if (!info->ParseFullData(fields)) {
        // The line is not shown or logged: it may carry a session token.
        Log::Warning("Sign-in: the server's reply is not a whole account record; not signed in");
        SetLogText("Unknown error: the server's reply could not be read.");
        EndRequest();
        co_return;
    }
    HandOver(info, pass);
    refreshRefused_ = false;  // the server takes these credentials again
    kt_UI::SetActive(GuestButton, false);
    SetLogText("Sign In success!");
    const kt_PortalisDataBase* settings = kt_PortalisDataBase::Instance();
    if (settings && settings->DetectBan) {
        auto* ban = Ban.Get();
        if (ban && ban->CheckBanAccount(user)) co_return;  // stays busy: no further sign-in here
        if (ban && info->UserStatus == LoginUserInfo::Status::Banned) {
            // The list came too late or lacks the entry; the record says so all the same.
            Log::Warning("Ban detected!");
            ban->ShowBanned("a decision of the staff", "Admin");
            // As above, this ends without EndRequest, so the screen stays busy and BeginRequest
            // refuses further tries.
            co_return;
        }
    }
    // The ban returns come before this point, so a banned account neither sets isLogin nor raises
    // the event.
    isLogin = true;
    OnLogin.Invoke();
    // The success message stays up for a second, and isRequesting is still set, so no second
    // request can start meanwhile.
    co_await Platform::WaitForSeconds(1.0f);
    const bool staff = info->IsStaff();
    if (settings && settings->AutomaticallyLoadScene) {
        kt_UI::SetActive(AdminPanelButon, staff);
        // SignUpRoutine sends InitialCoins in this field, 1 by default. A record that arrives with
        // 0 is raised to 1 and saved at once.
        if (info->Deaths == 0) {
            info->Deaths = 1;
            if (kt_DataBase* db = Holder()) db->SaveData();
        }
        RemoveLogin();
        if (kt_DataBase* db = Holder()) db->RecordTime();
    } else {
        kt_UI::SetText(LoginSuccessText, "Welcome <b>" + info->NickName + "</b>");
        kt_UI::SetActive(AdminPanelButon, staff);
        ChangePanel(kWelcome);
    }
    EndRequest();
}

Platform::Routine kt_Portalis::RefreshRoutine() {
    refreshInFlight_ = true;
    U = remembered_.UserName();
    P = remembered_.Password();
    // Noted before the wait. If other credentials are stored while the request is out, a refusal
    // is booked on the old generation and Update still tries the new ones.
    const unsigned generation = remembered_.generation();
    kt_DataBase* db = Holder();
    // With a count of 4 here and 5 when the reply arrives, the reply may predate the fifth change,
    // so its record must not replace the local one.
    const unsigned changes = db ? db->ChangeCount() : 0;
    Platform::WebForm form;
    form.AddField("name", U);
    form.AddField("password", P);
    kt_Request request(URLType::Login, form);
    co_await request;
    refreshInFlight_ = false;
    const kt_PortalisDataBase* settings = kt_PortalisDataBase::Instance();
    // The interval runs from the end of the request and is set before the reply is judged, so
    // failed and unreadable replies wait as long as good ones. Without settings the 0 does no
    // harm, because Update stops earlier.
    nextRefreshAt_ = Platform::Time::time() + (settings ? settings->RefreshInterval : 0.0f);
    if (request.failed()) co_return;
    const auto fields = ReplyText::SplitFields(request.text());
    if (!IsSuccess(fields[0])) {
        // A refused name or password is not sent again (each refusal counts against the
        // account) until credentials are stored anew.
        if (Protocol::kt_DataBaseUtils::TryParseInt(request.text())) {
            // Reached only for a numeric code. Other text, such as an error page, leaves the
            // refresh going at its usual interval.
            refreshRefused_ = true;
            refusedGeneration_ = generation;
            if (kt_DataBase* holder = Holder()) holder->SessionNotRenewed();
        }
        co_return;
    }
    auto info = std::make_shared<LoginUserInfo>();
    if (!info->ParseFullData(fields)) {
        if (!malformedRefreshLogged_)
            Log::Warning("Refresh: the server's reply is not a whole account record; ignored");
        malformedRefreshLogged_ = true;
        co_return;
    }
    // A whole record arms the warning again, so an unbroken run of malformed replies logs one
    // line.
    malformedRefreshLogged_ = false;
    db = Holder();
    // A change not yet stored (or stored after this reply was asked for) would be lost: only the
    // new session is taken, and it sends what waits.
    if (db && (db->HoldsUnsavedChange() || db->ChangeCount() != changes)) {
        db->AdoptSession(*info);
        co_return;
    }
    HandOver(info, P);
    // Keeps the controller, and with it the refresh in Update, alive across scene loads until
    // Awake of a newly opened sign-in screen removes it.
    DontDestroyOnLoad(gameObject());
}

void kt_Portalis::SinUp(const std::string& user, const std::string& nick, const std::string& pass,
                        const std::string& email) {
    if (!BeginRequest()) return;
    StartCoroutine(SignUpRoutine(user, nick, pass, email));
}

Platform::Routine kt_Portalis::SignUpRoutine(std::string user, std::string nick, std::string pass,
                                             std::string email) {
    const Running running(routines_);
    // Dereferenced without a test because BeginRequest has just checked the settings. The
    // reference is used only before the request is awaited; keep it so, since the settings may be
    // gone afterwards.
    const kt_PortalisDataBase& settings = *kt_PortalisDataBase::Instance();
    Platform::WebForm form;
    form.AddField("name", user);
    form.AddField("nick", nick);
    form.AddField("password", pass);
    form.AddField("kills", 0);
    form.AddField("deaths", kt_GameData::Instance().VirtualCoins.InitialCoins);
    form.AddField("score", 0);
    form.AddField("coins", 0);
    // The typed address is sent only when verification is required and the field is filled. With
    // verification off, even a typed address goes out as "none".
    form.AddField("email", settings.RequiredEmailVerification && !email.empty() ? email : "none");
    form.AddField("multiemail", settings.CanRegisterSameEmailInt());
    form.AddField("emailVerification", settings.RequiereVerification());
    form.AddField("uIP", currentIP_);
    // Name and password are joined without a separator: "ann" and "pw1" sign "annpw1".
    form.AddField("hash", kt_DataBaseUtils::Signature(user + pass));
    kt_Request request(URLType::Register, form);
    co_await request;
    if (request.failed()) {
        Log::Warning("Error:" + request.error());
    } else if (IsSuccess(request.text())) {
        ChangePanel(kRegistered);
        SetLogText("Register success!");
    } else {
        ErrorType(request.text());
    }
    EndRequest();
}

void kt_Portalis::RequestNewPassword(const std::string& user, const std::string& email) {
    if (!BeginRequest()) return;
    StartCoroutine(RequestKeyRoutine(user, email));
}

Platform::Routine kt_Portalis::RequestKeyRoutine(std::string user, std::string email) {
    const Running running(routines_);
    // The server makes the key and mails it; the device sends none.
    Platform::WebForm form;
    form.AddField("name", user);
    form.AddField("email", email);
    // Both stages of a reset use the same URL type and differ in this number: step 1 asks for the
    // key and signs the email, step 2 in ResetRoutine hands the key in and signs the name.
    form.AddField("step", 1);
    form.AddField("hash", kt_DataBaseUtils::Signature(email));
    kt_Request request(URLType::ResetPassword, form);
    co_await request;
    if (request.failed()) {
        Log::Warning("Error: " + request.error());
    } else if (IsSuccess(request.text())) {
        SetLogText(
            "An email with your reset key has ben send to your email-address. You may check "
            "your spam folder");
        ChangePanel(kResetStep2);
    } else {
        ErrorType(request.text());
    }
    EndRequest();
}

void kt_Portalis::ResetPassword(const std::string& user, const std::string& pass,
                                const std::string& key) {
    if (!BeginRequest()) return;
    StartCoroutine(ResetRoutine(user, pass, key));
}

Platform::Routine kt_Portalis::ResetRoutine(std::string user, std::string pass, std::string key) {
    const Running running(routines_);
    Platform::WebForm form;
    form.AddField("name", user);
    form.AddField("password", pass);
    form.AddField("key", key);
    form.AddField("step", 2);
    form.AddField("hash", kt_DataBaseUtils::Signature(user));
    kt_Request request(URLType::ResetPassword, form);
    co_await request;
    if (request.failed()) {
        Log::Warning("Error: " + request.error());
    } else if (IsSuccess(request.text())) {
        SetLogText("your password has been reset successfully,you can sign in now.");
        // The new password is neither remembered nor used to sign in here; the player enters it on
        // this panel.
        ChangePanel(kSignIn);
    } else {
        ErrorType(request.text());
    }
    EndRequest();
}

void kt_Portalis::ChangePassword(const std::string& pass, const std::string& newpass) {
    // Tested here as well as in BeginRequest, because the sign-in test has to come between:
    // BeginRequest would already show the loading display, and the early return below never calls
    // EndRequest.
    if (isRequesting || !kt_PortalisDataBase::Instance()) return;
    if (!isLogin) {
        SetLogText("Need login to request a password change.");
        return;
    }
    BeginRequest();
    StartCoroutine(ChangePasswordRoutine(pass, newpass));
}

Platform::Routine kt_Portalis::ChangePasswordRoutine(std::string pass, std::string newpass) {
    const Running running(routines_);
    kt_DataBase* db = Holder();
    // One string serves as both the id field and the signed subject, so the two cannot differ.
    // Without a record it is "0".
    const std::string id = db && db->LocalUser ? std::to_string(db->LocalUser->ID) : "0";
    Platform::WebForm form;
    form.AddField("id", id);
    form.AddField("password", pass);
    form.AddField("newpassword", newpass);
    form.AddField("hash", kt_DataBaseUtils::Signature(id));
    // This is the session from before the change; the reply brings its successor.
    if (db) db->AddSession(form);
    kt_Request request(URLType::ChangePassword, form);
    co_await request;
    if (request.failed()) {
        Log::Warning("Error: " + request.error());
    } else if (IsSuccess(request.text())) {
        // The server ends every earlier session and sends the new one after "success|".
        const auto fields = ReplyText::SplitFields(request.text());
        // Later requests need the new session, since the old one has ended. "success|abc" splits
        // into two fields and stores "abc"; a bare "success" leaves the stored session as it is.
        db = Holder();
        if (db && db->LocalUser && fields.size() > 1) db->LocalUser->Session = fields[1];
        PasswordChanged(newpass);
        SetLogText("your password has been changed successfully.");
        ChangePanel(kWelcome);
    } else {
        ErrorType(request.text());
    }
    EndRequest();
}

void kt_Portalis::PasswordChanged(const std::string& newPassword) {
    kt_DataBase* db = Holder();
    if (db) db->CacheAccessToken = newPassword;
    // The remembered credentials are renewed only if they belong to the signed-in account; those
    // of another account stay. Without this the next refresh would send the old password and be
    // refused.
    const std::string remembered = remembered_.UserName();
    if (db && db->LocalUser && !remembered.empty() && remembered == db->LocalUser->LoginName)
        remembered_.Store(remembered, newPassword);
}

}  // namespace Toffola::Accounts

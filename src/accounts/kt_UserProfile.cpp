/*
 * Shows the signed-in account's record in the profile window and sends nick name and password
 * changes to the server. ChangeNick and ChangePassword first check the typed text and show just
 * the first rule it breaks; input that passes starts a coroutine, which posts a signed form and
 * waits for the reply. The account can change during that wait, so the coroutines look it up again
 * before writing to it. The local record, the labels and the success window change only once the
 * reply confirms the request.
 */
#include "accounts/kt_UserProfile.h"

#include "accounts/kt_DataBase.h"
#include "accounts/kt_DataBaseUtils.h"
#include "accounts/kt_Portalis.h"
#include "accounts/kt_Request.h"
#include "accounts/kt_UI.h"
#include "platform/core/Log.h"
#include "protocol/ReplyText.h"

namespace Toffola::Accounts {

using Platform::Log;
using Protocol::ReplyText;
using URLType = kt_PortalisDataBase::URLType;

namespace {
constexpr const char* kClearMessage = "ClearMessage";
constexpr float kMessageSeconds = 5.0f;

// Null unless the database exists, is logged in and holds a LocalUser, so one null test lets a
// caller dereference LocalUser too.
kt_DataBase* SignedIn() {
    kt_DataBase* db = kt_DataBase::Instance;
    return db && db->isLogged() && db->LocalUser ? db : nullptr;
}
}  // namespace

void kt_UserProfile::Awake() {
    Instance = this;
    // ShowMessage schedules and cancels the clearing by this same name, so it has to be registered
    // before the first message is shown.
    RegisterInvokable(kClearMessage, [this] { kt_UI::SetText(MessageText, ""); });
}

void kt_UserProfile::OnDestroy() {
    // A newer window's Awake may already have replaced Instance; clearing it without this test
    // would drop the newer one.
    if (Instance == this) Instance = nullptr;
}

void kt_UserProfile::OnEnable() {
    // Filled each time it opens: the record may have changed since.
    Fill();
}

void kt_UserProfile::Fill() {
    const auto* settings = kt_PortalisDataBase::Instance();
    // Set before the sign-in test, so the button is also hidden when there are no settings and is
    // kept up to date when nobody is signed in.
    kt_UI::SetActive(ChangeNameButton, settings && settings->PlayerCanChangeNick);
    const kt_DataBase* db = SignedIn();
    if (!db) return;
    const LoginUserInfo& user = *db->LocalUser;
    kt_UI::SetText(NameText, user.NickName);
    kt_UI::SetText(ProfileNameText, user.NickName);
    kt_UI::SetText(ScoreText, std::to_string(user.Score));
    kt_UI::SetText(KillsText, std::to_string(user.Kills));
    kt_UI::SetText(DeathsText, std::to_string(user.Deaths));
    kt_UI::SetText(CoinsText, std::to_string(user.Coins));
    kt_UI::SetText(CoinsText2, std::to_string(user.Coins));
    kt_UI::SetText(PlayTimeText, kt_DataBaseUtils::TimeFormat(user.PlayTime));
    kt_UI::SetActive(ClanText, false);
}

void kt_UserProfile::ShowMessage(const std::string& text) {
    kt_UI::SetText(MessageText, text);
    // Drops the timer of an earlier message. Without this, a message shown at 0 s would clear one
    // shown at 3 s after only 2 s, instead of at 8 s.
    CancelInvoke(kClearMessage);
    Invoke(kClearMessage, kMessageSeconds);
}

void kt_UserProfile::ChangeNick() {
    const kt_DataBase* db = SignedIn();
    if (!db || !kt_PortalisDataBase::Instance()) return;
    const std::string nick = kt_UI::TextOf(NewNickInput);
    // CacheAccessToken is what the typed password is compared with, so a wrong password is refused
    // here and no request is sent.
    if (kt_UI::TextOf(CurrentPassNick) != db->CacheAccessToken)
        ShowMessage("Password doesn't match!");
    else if (nick.empty())
        ShowMessage("Empty nick name");
    else if (nick.size() <= 2)
        ShowMessage("Nick name should have 3 or more characters");
    else
        StartCoroutine(ChangeNickRoutine(nick));
}

// Takes the nick by value because the coroutine outlives ChangeNick's local string. ChangeNick has
// already found a signed-in account, which the first lines rely on.
Platform::Routine kt_UserProfile::ChangeNickRoutine(std::string nick) {
    kt_DataBase* db = SignedIn();
    const std::string name = db->LocalUser->LoginName;
    Platform::WebForm form;
    form.AddField("name", name);
    form.AddField("nick", nick);
    form.AddField("typ", 4);
    // Signs the same login name the form sends as "name"; ChangePasswordRoutine signs the ID it
    // sends instead.
    form.AddField("hash", kt_DataBaseUtils::Signature(name));
    db->AddSession(form);
    kt_Request request(URLType::DataBase, form);
    co_await request;
    if (request.failed()) {
        Log::Warning("Error: " + request.error());
    } else if (ReplyText::Contains(request.text(), ReplyText::kNickChanged)) {
        // The player may have signed out during the wait, so the record is written only if there
        // still is one.
        if ((db = SignedIn())) db->LocalUser->NickName = nick;
        kt_UI::SetText(NameText, nick);
        kt_UI::SetText(ProfileNameText, nick);
        Log::Info("Change nick name!");
        kt_UI::SetActive(SuccessWindow, true);
    } else {
        Log::Warning(request.text());
    }
}

void kt_UserProfile::ChangePassword() {
    const kt_DataBase* db = SignedIn();
    const auto* settings = kt_PortalisDataBase::Instance();
    if (!db || !settings) return;
    const std::string current = kt_UI::TextOf(CurrentPassInput);
    const std::string next = kt_UI::TextOf(NewPassInput);
    // The checks go from the current password to the repeated one to the length. With a minimum of
    // 5, "abcd" typed twice passes the second check and is refused by the third.
    if (current != db->CacheAccessToken)
        ShowMessage("Password doesn't match!");
    else if (next != kt_UI::TextOf(RePassInput))
        ShowMessage("New password doesn't match!");
    else if (static_cast<int>(next.size()) < settings->MinPasswordLenght)
        ShowMessage("Password should have " + std::to_string(settings->MinPasswordLenght) +
                    " or more character");
    else
        StartCoroutine(ChangePasswordRoutine(current, next));
}

Platform::Routine kt_UserProfile::ChangePasswordRoutine(std::string current, std::string next) {
    kt_DataBase* db = SignedIn();
    const std::string id = std::to_string(db->LocalUser->ID);
    Platform::WebForm form;
    form.AddField("id", id);
    form.AddField("password", current);
    form.AddField("newpassword", next);
    form.AddField("hash", kt_DataBaseUtils::Signature(id));
    db->AddSession(form);
    kt_Request request(URLType::ChangePassword, form);
    co_await request;
    if (request.failed()) {
        Log::Warning("Error: " + request.error());
        ShowMessage(request.error());
    } else if (ReplyText::Contains(request.text(), ReplyText::kSuccess)) {
        Log::Info("Change password!");
        const auto fields = ReplyText::SplitFields(request.text());
        db = SignedIn();
        // A confirming reply can carry a new session as its second field; a reply of one field
        // leaves the present session in place.
        if (db && fields.size() > 1) db->LocalUser->Session = fields[1];
        // Where there is a kt_Portalis, it is told the new password; otherwise the cached one is
        // replaced here, so that the next change is compared with the new password.
        if (kt_Portalis* portalis = kt_Portalis::Instance)
            portalis->PasswordChanged(next);
        else if (db)
            db->CacheAccessToken = next;
        kt_UI::SetActive(SuccessWindow, true);
    } else {
        Log::Warning(request.text());
        ShowMessage(kt_Portalis::ErrorMessage(request.text()));
    }
}

}  // namespace Toffola::Accounts

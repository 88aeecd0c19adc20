/*
 * Fills the sign-in form from the remembered credentials, sends typed ones to kt_Portalis and
 * shows the totals of a signed-in record. The button and a panel change share SignIn, which also
 * updates or clears what is remembered. Each entry that needs kt_Portalis does nothing while its
 * instance is missing.
 */
#include "accounts/kt_SignIn.h"

#include "accounts/LoginUserInfo.h"
#include "accounts/kt_DataBaseUtils.h"
#include "accounts/kt_Portalis.h"
#include "accounts/kt_UI.h"
#include "platform/core/Log.h"

namespace Toffola::Accounts {

void kt_SignIn::Awake() {
    kt_Portalis* portalis = kt_Portalis::Instance;
    if (!portalis) return;
    const std::string user = portalis->Remembered().UserName();
    auto* toggle = RememberToggle.Get();
    // The user name alone decides: without one, the stored password is not read and the toggle
    // goes off.
    if (!user.empty()) {
        if (toggle) toggle->SetIsOnWithoutNotify(true);
        if (auto* field = UserNameInput.Get()) field->SetTextWithoutNotify(user);
        if (auto* field = PasswordInput.Get())
            field->SetTextWithoutNotify(portalis->Remembered().Password());
    } else if (toggle) {
        toggle->SetIsOnWithoutNotify(false);
    }
}

void kt_SignIn::SignIn() {
    kt_Portalis* portalis = kt_Portalis::Instance;
    if (!portalis) return;
    const std::string user = kt_UI::TextOf(UserNameInput);
    const std::string pass = kt_UI::TextOf(PasswordInput);
    if (user.empty() || pass.empty()) {
        Platform::Log::Info(user.empty() ? "The user name is empty" : "The password is empty");
        portalis->SetLogText("Please type your username and passowrd!");
        return;
    }
    portalis->Login(user, pass);
    // Runs without looking at the result of Login; a missing toggle counts as off and forgets the
    // stored pair.
    const auto* toggle = RememberToggle.Get();
    if (toggle && toggle->isOn())
        portalis->Remembered().Store(user, pass);
    else
        portalis->Remembered().Forget();
}

void kt_SignIn::OnDeactivated() {
    kt_Portalis* portalis = kt_Portalis::Instance;
    // Without the isLogin test, a panel change after a sign-in would send the same credentials
    // again.
    if (!portalis || portalis->isLogin) return;
    if (kt_UI::TextOf(UserNameInput).empty() || kt_UI::TextOf(PasswordInput).empty()) return;
    SignIn();
}

void kt_SignIn::OnLogin(const LoginUserInfo& record) {
    kt_UI::SetText(KillStatic, std::to_string(record.Kills));
    kt_UI::SetText(Deathstatic, std::to_string(record.Deaths));
    kt_UI::SetText(ScoreStatic, std::to_string(record.Score));
    kt_UI::SetText(CoinsText, std::to_string(record.Coins));
    kt_UI::SetText(PlayTimeStatic, kt_DataBaseUtils::TimeFormat(record.PlayTime));
    kt_UI::SetActive(ClanNameText, false);
}

}  // namespace Toffola::Accounts

/*
 * Checks the two steps of a password reset and passes valid input to kt_Portalis, with `user`
 * carried from the first step to the second.
 */
#include "accounts/kt_ResetPassword.h"

#include "accounts/kt_Portalis.h"
#include "accounts/kt_UI.h"

namespace Toffola::Accounts {

void kt_ResetPassword::RequestKey() {
    kt_Portalis* portalis = kt_Portalis::Instance;
    if (!portalis) return;
    // Stored before the checks and read again by SetNewPassword, which does not look at the input.
    user = kt_UI::TextOf(UsernameInput);
    const std::string email = kt_UI::TextOf(EmailInput);
    if (email.empty())
        portalis->SetLogText("Email can't be empty.");
    else if (user.empty())
        portalis->SetLogText("Username can't be empty.");
    else
        portalis->RequestNewPassword(user, email);
}

std::string kt_ResetPassword::CheckStep2(const Step2Fields& f) {
    if (f.newPass.empty()) return "New Password is empty";
    if (f.rePass.empty()) return "Confirm password is empty";
    if (f.key.empty()) return "Key can't be empty";
    if (f.user.empty()) return "Has logged out, please try again";
    if (f.rePass != f.newPass) return "New Passwords do not match.";
    return {};
}

void kt_ResetPassword::SetNewPassword() {
    kt_Portalis* portalis = kt_Portalis::Instance;
    if (!portalis) return;
    // Step2Fields is filled by position and holds only strings, so a swapped order would still
    // compile.
    const Step2Fields fields{kt_UI::TextOf(NewPassInput), kt_UI::TextOf(ReNewPassInput),
                             kt_UI::TextOf(KeyInput), user};
    if (const std::string why = CheckStep2(fields); !why.empty()) {
        portalis->SetLogText(why);
        // Repeats the checks that precede the user test in CheckStep2, so the panel returns to
        // step 1 only when the missing user is the reason shown.
        if (fields.user.empty() && !fields.newPass.empty() && !fields.rePass.empty() &&
            !fields.key.empty())
            portalis->ChangePanel(kt_Portalis::kResetStep1);
        return;
    }
    portalis->SetLogText("");
    portalis->ResetPassword(user, fields.newPass, fields.key);
}

}  // namespace Toffola::Accounts

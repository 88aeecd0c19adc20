/*
 * Checks the three password fields locally, shows the first message that applies, and otherwise
 * hands the current and new passwords to kt_Portalis to carry out the change.
 */
#include "accounts/kt_ChangePassword.h"

#include "accounts/kt_Portalis.h"
#include "accounts/kt_UI.h"

namespace Toffola::Accounts {

std::string kt_ChangePassword::Check(const std::string& current, const std::string& next,
                                     const std::string& repeated) {
    if (current.empty()) return "Password is empty";
    if (next.empty()) return "New Password is empty";
    if (repeated.empty()) return "Confirm password is empty";
    // The match is tested before the reuse check: "a", "b", "c" stops here, while "a", "a", "a"
    // gets past it and stops at the next line.
    if (repeated != next) return "New Passwords do not match.";
    if (next == current) return "New password can't be the same as the current.";
    return {};
}

void kt_ChangePassword::Open() {
    if (kt_Portalis* portalis = kt_Portalis::Instance)
        portalis->ChangePanel(kt_Portalis::kChangePassword);
}

void kt_ChangePassword::Change() {
    kt_Portalis* portalis = kt_Portalis::Instance;
    if (!portalis) return;
    const std::string current = kt_UI::TextOf(CurrentPassInput);
    const std::string next = kt_UI::TextOf(NewPassInput);
    // An empty message means that all checks passed.
    if (const std::string why = Check(current, next, kt_UI::TextOf(ReNewPassInput)); !why.empty()) {
        portalis->SetLogText(why);
        return;
    }
    portalis->ChangePassword(current, next);
}

}  // namespace Toffola::Accounts

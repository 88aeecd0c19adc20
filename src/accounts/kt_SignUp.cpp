/*
 * Filters the user name while it is typed, validates the form and passes a valid one to
 * kt_Portalis. Update cleans the input frame by frame, and SignUp then reads all fields once and
 * runs Check on that copy. Check returns the first message that applies, so the order of its tests
 * decides what the player sees.
 */
#include "accounts/kt_SignUp.h"

#include <regex>

#include "accounts/kt_Portalis.h"
#include "accounts/kt_PortalisDataBase.h"
#include "accounts/kt_UI.h"
#include "platform/core/Log.h"

namespace Toffola::Accounts {

namespace {

// Longer than any address the backend keeps: the matcher is not given more.
constexpr std::size_t kMaxEmail = 254;

// Allows an underscore, which CleanUserName removes: "a_b" passes as a nick name but becomes "ab"
// in the user name input.
bool NamePattern(const std::string& text) {
    static const std::regex pattern("^[a-zA-Z0-9_ ]+$");
    return std::regex_match(text, pattern);
}

std::string AtLeast(const char* what, int count) {
    return std::string("your ") + what + " must be at least <b>" + std::to_string(count) +
           "</b> characters";
}

}  // namespace

bool kt_SignUp::IsEmail(const std::string& text) {
    if (text.size() > kMaxEmail) return false;
    static const std::regex pattern(
        R"(^[-!#$%&'*+/0-9=?A-Z^_a-z{|}~](\.?[-!#$%&'*+/0-9=?A-Z^_a-z{|}~])*@[a-zA-Z](-?[a-zA-Z0-9])*(\.[a-zA-Z](-?[a-zA-Z0-9])*)+$)");
    // regex_match may throw on input it finds too complex; that counts as no match.
    try {
        return std::regex_match(text, pattern);
    } catch (const std::regex_error&) {
        return false;
    }
}

std::string kt_SignUp::CleanUserName(const std::string& text) {
    std::string out;
    for (char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ')
            out.push_back(c);
    return out;
}

std::string kt_SignUp::Check(const Fields& f, const kt_PortalisDataBase& s) {
    // size() counts bytes, and one minimum serves both the nick name and the password: with 6, a
    // length of 5 fails and 6 passes.
    const auto shorter = [&](const std::string& text) {
        return static_cast<int>(text.size()) < s.MinPasswordLenght;
    };
    if (f.user.empty()) return "Username is empty";
    if (f.nick.empty()) return "Nick name is empty";
    if (f.pass.empty()) return "Password is empty";
    if (f.repass.empty()) return "Re-password is empty";
    // With the setting off the address is not checked at all, yet SignUp still passes it on.
    if (s.RequiredEmailVerification) {
        if (f.email.empty()) return "Email is empty";
        if (!IsEmail(f.email)) return "The given email is not a email format.";
    }
    if (shorter(f.nick)) return AtLeast("Name", s.MinPasswordLenght);
    if (shorter(f.pass)) return AtLeast("password", s.MinPasswordLenght);
    if (f.repass != f.pass) return "Passwords doesn't match.";
    if (f.user.size() <= 2) return "Username need have at least 3 or more characters length.";
    if (!NamePattern(f.user)) return "Username contain not allowed characters.";
    if (!NamePattern(f.nick)) return "Nick Name contain not allowed characters.";
    if (s.FilterUserNames && s.FilterName(f.nick))
        return "Your nick name is or contain an word that is not allowed.";
    if (f.nick == f.user) return "Nick name can't be same as Login Name.";
    return {};
}

void kt_SignUp::Awake() {
    if (auto* field = UserNameInput.Get()) field->characterLimit = MaxNameLenght;
    if (auto* field = EmailInput.Get()) field->characterLimit = static_cast<int>(kMaxEmail);
}

void kt_SignUp::Update() {
    if (auto* field = UserNameInput.Get()) {
        const std::string clean = CleanUserName(field->text());
        // Written back only on a change, so clean text is not set again each frame.
        if (clean != field->text()) field->SetTextWithoutNotify(clean);
    }
}

void kt_SignUp::SignUp() {
    kt_Portalis* portalis = kt_Portalis::Instance;
    const kt_PortalisDataBase* settings = kt_PortalisDataBase::Instance();
    if (!portalis || !settings) return;
    // Filled by position: the order must be that of Fields, and two swapped strings would still
    // compile.
    const Fields fields{kt_UI::TextOf(UserNameInput), kt_UI::TextOf(NickNameInput),
                        kt_UI::TextOf(EmailInput), kt_UI::TextOf(PasswordInput),
                        kt_UI::TextOf(RePasswordInput)};
    if (const std::string why = Check(fields, *settings); !why.empty()) {
        if (fields.user.empty())
            Platform::Log::Info("Login name is empty");
        else if (fields.nick.empty())
            Platform::Log::Info("Nick Name is empty");
        portalis->SetLogText(why);
        return;
    }
    portalis->SinUp(fields.user, fields.nick, fields.pass, fields.email);
}

}  // namespace Toffola::Accounts

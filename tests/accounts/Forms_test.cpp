/*
 * Calls the static checks behind the sign-up, password and support forms with plain field values,
 * so no screen or server takes part. A check that returns text answers with the message for the
 * player, and an empty string means the form is accepted. The sign-up checks also take the
 * settings record, which switches some rules on or off, while the password checks depend on the
 * fields alone. Most tables give a row a second fault that belongs to a later check, so changing
 * the order of two checks makes a row fail.
 */
#include <gtest/gtest.h>

#include "accounts/kt_ChangePassword.h"
#include "accounts/kt_PortalisDataBase.h"
#include "accounts/kt_ResetPassword.h"
#include "accounts/kt_SignUp.h"
#include "accounts/kt_UserSupport.h"

namespace Toffola::Accounts {
namespace {

using Fields = kt_SignUp::Fields;

// A form that passes every check, changed in one field per row: the rows go through the checks
// in their order, so each row also shows that the checks before it passed.
TEST(SignUpChecks, TheFirstFailingCheckNamesItsProblemInOrder) {
    // A default record has both RequiredEmailVerification and FilterUserNames on, so the address
    // and the nick name filter take part in this table.
    const kt_PortalisDataBase s;
    const Fields good{"walker", "Walker Nick", "walker@example.com", "pass-word1", "pass-word1"};
    ASSERT_EQ(kt_SignUp::Check(good, s), "");
    struct Row {
        Fields fields;
        std::string message;
    };
    // Each row starts from its own copy of the good form, so a change made for one row cannot
    // reach the next.
    auto with = [&](auto change) {
        Fields f = good;
        change(f);
        return f;
    };
    const Row rows[] = {
        {{"", "", "", "", ""}, "Username is empty"},
        {with([](Fields& f) {
             // Nick name and password are both empty here, and the nick name must be the one
             // reported.
             f.nick.clear();
             f.pass.clear();
         }),
         "Nick name is empty"},
        {with([](Fields& f) {
             f.pass.clear();
             f.repass.clear();
         }),
         "Password is empty"},
        {with([](Fields& f) {
             // The two passwords also differ now, so this shows that an empty repeat is reported
             // before a mismatch.
             f.repass.clear();
             f.email.clear();
         }),
         "Re-password is empty"},
        {with([](Fields& f) {
             f.email.clear();
             f.nick = "ab";
         }),
         "Email is empty"},
        {with([](Fields& f) {
             f.email = "walker@";
             f.nick = "ab";
         }),
         "The given email is not a email format."},
        {with([](Fields& f) {
             // Four characters are one short of the five required, and the too short password must
             // not be reported first.
             f.nick = "Walk";
             f.pass = "abc";
         }),
         "your Name must be at least <b>5</b> characters"},
        {with([](Fields& f) {
             // Both passwords change together, so they still match and the short login name is the
             // only fault left for a later check.
             f.pass = f.repass = "abcd";
             f.user = "wa";
         }),
         "your password must be at least <b>5</b> characters"},
        {with([](Fields& f) {
             f.repass = "pass-word2";
             f.user = "wa";
         }),
         "Passwords doesn't match."},
        {with([](Fields& f) {
             // Two characters fall below the minimum of three, which is tested before the
             // characters of the nick name.
             f.user = "wa";
             f.nick = "Bad!Nick";
         }),
         "Username need have at least 3 or more characters length."},
        {with([](Fields& f) {
             // The hyphen is what the login name pattern refuses; the underscore in the last row
             // passes it.
             f.user = "walk-er";
             f.nick = "Bad!Nick";
         }),
         "Username contain not allowed characters."},
        {with([](Fields& f) { f.nick = "Bad!Nick"; }), "Nick Name contain not allowed characters."},
        {with([](Fields& f) { f.nick = "TheAdminGuy"; }),
         "Your nick name is or contain an word that is not allowed."},
        {with([](Fields& f) { f.nick = "walker"; }), "Nick name can't be same as Login Name."},
        // The login name is not filtered, and underscores pass the pattern.
        {with([](Fields& f) { f.user = "admin_1"; }), ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(kt_SignUp::Check(row.fields, s), row.message)
            << row.fields.user << " / " << row.fields.nick;
}

TEST(SignUpChecks, WithoutVerificationTheAddressIsNeitherNeededNorChecked) {
    kt_PortalisDataBase s;
    s.RequiredEmailVerification = false;
    EXPECT_EQ(kt_SignUp::Check({"walker", "Walker Nick", "", "pass-word1", "pass-word1"}, s), "");
    // An address that is no address passes too, so the switch turns off the format check as well
    // as the empty check.
    EXPECT_EQ(
        kt_SignUp::Check({"walker", "Walker Nick", "nonsense", "pass-word1", "pass-word1"}, s), "");
    // AdminNick contains a filtered word and would be refused with the filter on, as TheAdminGuy
    // is in the table above.
    s.FilterUserNames = false;
    EXPECT_EQ(kt_SignUp::Check({"walker", "AdminNick", "", "pass-word1", "pass-word1"}, s), "");
}

TEST(SignUpChecks, AddressPattern) {
    // The refused rows each break one rule, such as no dot in the domain, a dot just before the @,
    // or a domain that starts with a digit. The long one has 250 + 12 = 262 characters.
    const std::pair<std::string, bool> table[] = {
        {"walker@example.com", true},
        {"w.a+b@mail.example.org", true},
        {"a@b.co", true},
        {"walker@example", false},
        {"walker.@example.com", false},
        {"@example.com", false},
        {"walker@1example.com", false},
        {"wal ker@example.com", false},
        {"", false},
        {std::string(250, 'a') + "@example.com", false},  // longer than an address may be
    };
    // The printed text is cut to 40 characters so that the very long address does not flood the
    // output.
    for (const auto& [text, ok] : table)
        EXPECT_EQ(kt_SignUp::IsEmail(text), ok) << text.substr(0, 40);
}

TEST(SignUpChecks, TheUserNameInputKeepsLettersDigitsAndSpaces) {
    // The underscore goes here although the sign-up check accepts it in a login name, and the
    // accented letter must go whole, with no stray byte left.
    EXPECT_EQ(kt_SignUp::CleanUserName("wal_ker 1!é"), "walker 1");
    EXPECT_EQ(kt_SignUp::CleanUserName("Abc 09"), "Abc 09");
}

TEST(PasswordForms, ChecksInOrder) {
    // Each row holds the current, new and repeated password, then the message. In the third row
    // the repeat is empty and so also differs, yet the empty field is reported.
    const std::tuple<std::string, std::string, std::string, std::string> change[] = {
        {"", "", "", "Password is empty"},
        {"old", "", "", "New Password is empty"},
        {"old", "new", "", "Confirm password is empty"},
        {"old", "new", "nex", "New Passwords do not match."},
        {"same", "same", "same", "New password can't be the same as the current."},
        {"old", "new", "new", ""},
    };
    for (const auto& [current, next, repeated, message] : change)
        EXPECT_EQ(kt_ChangePassword::Check(current, next, repeated), message);

    using Step2 = kt_ResetPassword::Step2Fields;
    // With key and last field both empty the key is reported; with only the last one empty the
    // player is told of the logout.
    const std::pair<Step2, std::string> reset[] = {
        {{"", "", "", ""}, "New Password is empty"},
        {{"new", "", "", ""}, "Confirm password is empty"},
        {{"new", "new", "", ""}, "Key can't be empty"},
        {{"new", "new", "LS-abc", ""}, "Has logged out, please try again"},
        {{"new", "nex", "LS-abc", "walker"}, "New Passwords do not match."},
        {{"new", "new", "LS-abc", "walker"}, ""},
    };
    for (const auto& [fields, message] : reset)
        EXPECT_EQ(kt_ResetPassword::CheckStep2(fields), message);
}

TEST(SupportForm, SubmitNeedsATitleOfThreeAndMoreThanThirteenCharacters) {
    EXPECT_FALSE(kt_UserSupport::TextsComplete("ab", "fourteen chars"));
    // This text has exactly 13 characters, one too few, while the next line passes with 14.
    EXPECT_FALSE(kt_UserSupport::TextsComplete("abc", "thirteen char"));
    EXPECT_TRUE(kt_UserSupport::TextsComplete("abc", "fourteen chars"));
    EXPECT_EQ(kt_UserSupport::TicketContent("Lost progress", "It was level 9"),
              "Lost progress: It was level 9");
    // Without a message the title stands alone, with no colon left behind it.
    EXPECT_EQ(kt_UserSupport::TicketContent("Lost progress", ""), "Lost progress");
}

}  // namespace
}  // namespace Toffola::Accounts

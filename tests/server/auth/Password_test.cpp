/*
 * Drives password reset and password change through the server's scripts and checks what survives
 * them: which password signs in, which session still saves, and what text ends up on disk. The
 * fixture leaves one account, rita, verified by mail and signed in, with her record line and
 * session kept for the tests. A reset takes two requests: step 1 mails a key, step 2 trades that
 * key for a new password. A change takes the current password and a live session and hands back a
 * new session.
 */
#include <fstream>
#include <regex>

#include "tests/server/support/AppTest.h"

namespace Toffola::Server::Testing {
namespace {

class Password : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        if (!bed) return;
        ASSERT_EQ(bed->SignUp("rita", kOld, "Rita", true, "rita@example.com"), "success");
        std::smatch link;
        // The match holds iterators into the mail text, so this copy of the mails has to outlive
        // it.
        const auto mails = bed->OutboxMails();
        ASSERT_TRUE(std::regex_search(mails.at(0), link, std::regex("key=([A-Za-z0-9]+)")));
        // Until the mailed link is opened, a sign-in with the right password is answered "7", so
        // this has to come before the sign-in below.
        ASSERT_EQ(bed->Get("/kt_Verify.php?key=" + link[1].str()).status, 200);
        rita = *bed->SignIn("rita", kOld);
    }
    // Asks for the reset mail. The signature covers the e-mail address here, while step 2 signs
    // the name.
    std::string Step1(const std::string& email, const std::string& clientKey = "LS-chosen1") {
        return Body("kt_ResetPassword", {{"name", "rita"},
                                         {"email", email},
                                         {"key", clientKey},
                                         {"step", "1"},
                                         {"hash", bed->Sig(email)}});
    }
    std::string Step2(const std::string& key, const std::string& password) {
        return Body("kt_ResetPassword", {{"name", "rita"},
                                         {"password", password},
                                         {"key", key},
                                         {"step", "2"},
                                         {"hash", bed->Sig("rita")}});
    }
    // Reads the newest mail, as the verification mail from set-up comes before it. Gives an empty
    // string if that mail holds no key.
    std::string MailedKey() {
        std::smatch key;
        const auto mails = bed->OutboxMails();
        if (!std::regex_search(mails.back(), key, std::regex("LS-[A-Za-z0-9]+"))) return "";
        return key.str();
    }
    // PasswordsAreNowhereInTheClear searches files for this text, so it must be a string that
    // nothing else would contain.
    static constexpr const char* kOld = "Old-pass-Zq81";
    Protocol::UserRecordLine rita;
};

TEST_P(Password, ResetAcceptsOnlyTheMailedKeyOnce) {
    EXPECT_EQ(Step1("wrong@example.com"), "9");
    ASSERT_EQ(Step1("rita@example.com", "LS-chosen1"), "success");
    const std::string key = MailedKey();
    ASSERT_FALSE(key.empty());
    EXPECT_NE(key, "LS-chosen1");
    EXPECT_EQ(Step2("LS-chosen1", "New-pass-Yx42"), "12");  // the client's own key is no key
    ASSERT_EQ(Step2(key, "New-pass-Yx42"), "success");
    EXPECT_EQ(Step2(key, "Third-pass-Wv3"), "12");  // used up
    EXPECT_FALSE(bed->SignIn("rita", kOld));
    EXPECT_TRUE(bed->SignIn("rita", "New-pass-Yx42"));
    // The sessions from before the reset are gone.
    EXPECT_EQ(bed->AddPlayTime("rita", rita.session, "1"), "error: session expired or missing");
}

TEST_P(Password, ResetKeyExpires) {
    ASSERT_EQ(Step1("rita@example.com"), "success");
    // The mail with the key stays in the outbox, so only the key's age makes step 2 fail, with the
    // same "12" as a wrong or used key.
    bed->clock().Advance(3601);
    EXPECT_EQ(Step2(MailedKey(), "New-pass-Yx42"), "12");
    EXPECT_TRUE(bed->SignIn("rita", kOld));
}

TEST_P(Password, ChangeDropsOldSessionsAndHandsANewOne) {
    const std::string id = std::to_string(rita.id);
    auto change = [&](const std::string& current, const std::string& session) {
        return Body("kt_ChangePassword", {{"id", id},
                                          {"password", current},
                                          {"newpassword", "Changed-pw-Uu7"},
                                          {"hash", bed->Sig(id)},
                                          {"session", session}});
    };
    // Neither refusal may change anything: the successful call after them relies on the same
    // current password and session.
    EXPECT_EQ(change("not-it", rita.session), "2");
    EXPECT_EQ(change(kOld, ""), "8");
    const std::string reply = change(kOld, rita.session);
    ASSERT_EQ(reply.substr(0, 8), "success|");
    // "success|" is 8 characters long, so the rest of the reply is the new session token.
    const std::string fresh = reply.substr(8);
    auto save = [&](const std::string& session) { return bed->AddPlayTime("rita", session, "1"); };
    EXPECT_EQ(save(rita.session), "error: session expired or missing");
    EXPECT_EQ(save(fresh), "successpt");
}

// The password typed at sign-up, sign-in and reset must not reach the database file, the log
// or any mail.
TEST_P(Password, PasswordsAreNowhereInTheClear) {
    ASSERT_EQ(Body("kt_Login", {{"name", "rita"}, {"password", "Wrong-guess-Ab1"}}), "2");
    ASSERT_EQ(Step1("rita@example.com"), "success");
    ASSERT_EQ(Step2(MailedKey(), "Reset-pass-Kj5"), "success");
    const auto line = bed->SignIn("rita", "Reset-pass-Kj5");
    ASSERT_TRUE(line);
    ASSERT_EQ(Body("kt_ChangePassword", {{"id", std::to_string(line->id)},
                                         {"password", "Reset-pass-Kj5"},
                                         {"newpassword", "Changed-pass-Mn3"},
                                         {"hash", bed->Sig(std::to_string(line->id))},
                                         {"session", line->session}})
                  .rfind("success|", 0),
              0u);
    std::string everything = bed->LogText() + bed->DatabaseText();
    for (const auto& mail : bed->OutboxMails())
        everything += mail;
    // Binary reads keep zero bytes, so text in the middle of a database file is searched too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(bed->folder())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        everything.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_NE(everything.find("rita@example.com"), std::string::npos);  // the grep sees the data
    for (const char* secret : {kOld, "Wrong-guess-Ab1", "Reset-pass-Kj5", "Changed-pass-Mn3"})
        EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
    const auto stored = bed->storage().FindByName("rita");
    // A search with rfind at position 0 tests for a prefix. The stored hash names its own Argon2
    // costs: 19456 KiB of memory, 2 passes, 1 lane.
    EXPECT_EQ(stored->passwordHash.rfind("$argon2id$", 0), 0u);
    EXPECT_NE(stored->passwordHash.find("m=19456,t=2,p=1"), std::string::npos);
}

TOFFOLA_ON_BOTH_STORAGES(Password);

}  // namespace
}  // namespace Toffola::Server::Testing

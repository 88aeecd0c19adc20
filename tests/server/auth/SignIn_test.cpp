/*
 * Exercises sign-up, mail verification and sign-in over the server's scripts, checking the short
 * reply codes a client sees and the record line that a successful sign-in returns. The throttle
 * tests tell clients apart by the peer address passed with a request, and move the bed's clock to
 * let remembered passwords and guess counts run out. Other tests look behind the replies: at the
 * outbox for the verification key, at the storage for writes a refresh must not make, and at a
 * reopened server for counts that must persist.
 */
#include <map>
#include <regex>
#include <thread>

#include "protocol/ReplyText.h"
#include "tests/server/support/AppTest.h"

namespace Toffola::Server::Testing {
namespace {

using SignIn = AppTest;

TEST_P(SignIn, SignUpThenSignInGivesTheRecordLineWithASession) {
    ASSERT_EQ(bed->SignUp("alice", "pass-word1", "Alice"), "success");
    // Signs in from another address than the sign-up's, so the saved address checked below shows
    // that a sign-in does not replace it.
    const auto reply =
        bed->Post("kt_Login", {{"name", "alice"}, {"password", "pass-word1"}}, "127.1.2.3");
    const auto fields = Protocol::ReplyText::SplitFields(reply.body);
    ASSERT_EQ(fields.size(), 16u) << reply.body;
    const auto line = Protocol::UserRecordLine::Parse(fields);
    ASSERT_TRUE(line);
    EXPECT_EQ(fields[0], "success");
    EXPECT_EQ(line->loginName, "alice");
    EXPECT_EQ(line->nickName, "Alice");
    EXPECT_EQ(line->deaths, 1);
    EXPECT_EQ(line->life, 5);
    EXPECT_EQ(line->userStatus, 0);
    EXPECT_GT(line->id, 0);
    EXPECT_EQ(line->savedIp, "127.0.0.1");  // the address the account was made from
    // Only a lower bound and the hex alphabet are checked here; the exact token layout is covered
    // by the SessionService tests.
    EXPECT_GE(line->session.size(), 32u);
    EXPECT_TRUE(std::regex_match(line->session, std::regex("[0-9a-f]+")));
}

TEST_P(SignIn, EveryErrorCodeOfTheFamily) {
    ASSERT_EQ(bed->SignUp("taken", "pass-word1", "Taken", true, "taken@example.com"), "success");
    ASSERT_EQ(bed->SignUp("known", "pass-word1", "Known"), "success");
    struct Case {
        const char* what;
        std::string reply;
        const char* code;
    };
    // The requests run in the order listed while the array is built, before any reply is compared.
    // They rely on the two accounts above: "taken" is still unverified, yet its address already
    // counts as used, and "known" can sign in without a mail.
    const Case cases[] = {
        {"unknown user", Body("kt_Login", {{"name", "nobody"}, {"password", "x"}}), "1"},
        {"empty name", Body("kt_Login", {{"name", ""}, {"password", "x"}}), "1"},
        {"wrong password", Body("kt_Login", {{"name", "known"}, {"password", "nope"}}), "2"},
        {"name taken", bed->SignUp("known", "other-pw1", "Other"), "3"},
        {"bad address", bed->SignUp("mailer", "pass-word1", "Mailer", true, "not-an-address"), "4"},
        {"address taken", bed->SignUp("second", "pass-word1", "Second", true, "taken@example.com"),
         "5"},
        {"not verified", Body("kt_Login", {{"name", "taken"}, {"password", "pass-word1"}}), "7"},
        {"missing password", Body("kt_Login", {{"name", "known"}}), "10"},
        {"bad signature",
         Body("kt_Register", {{"name", "sig"},
                              {"nick", "Sig"},
                              {"password", "pass-word1"},
                              {"kills", "0"},
                              {"deaths", "1"},
                              {"score", "0"},
                              {"coins", "0"},
                              {"email", "none"},
                              {"multiemail", "0"},
                              {"emailVerification", "1"},
                              {"uIP", "1.1.1.1"},
                              {"hash", bed->Sig("sig")}}),
         "10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.reply, c.code) << c.what;
    // With several accounts allowed per address the same address signs up again.
    EXPECT_EQ(bed->SignUp("third", "pass-word1", "Third", true, "taken@example.com", 1), "success");
    // The sign-up refused for its signature must not have left an account behind.
    EXPECT_FALSE(bed->SignIn("sig", "pass-word1"));
}

TEST_P(SignIn, VerificationMailActivatesTheAccountOnce) {
    ASSERT_EQ(bed->SignUp("vera", "pass-word1", "Vera", true, "vera@example.com"), "success");
    EXPECT_EQ(Body("kt_Login", {{"name", "vera"}, {"password", "pass-word1"}}), "7");
    const auto mails = bed->OutboxMails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].find("To: vera@example.com"), std::string::npos);
    std::smatch link;
    ASSERT_TRUE(
        std::regex_search(mails[0], link, std::regex("/kt_Verify\\.php\\?key=([A-Za-z0-9]+)")));

    // A wrong key is tried first to show that a failed attempt leaves the pending one usable. The
    // real key then works once, and its second use is answered 404 like an unknown one.
    EXPECT_EQ(bed->Get("/kt_Verify.php?key=wrong").status, 404);
    EXPECT_EQ(bed->Get("/kt_Verify.php?key=" + link[1].str()).status, 200);
    EXPECT_TRUE(bed->SignIn("vera", "pass-word1"));
    EXPECT_EQ(bed->Get("/kt_Verify.php?key=" + link[1].str()).status, 404);
}

// Guesses from one address slow down that address only: the owner signing in from their own,
// with a fresh or a remembered password, is never refused for them, staff included.
TEST_P(SignIn, GuessesSlowDownTheGuessersAddressNotTheOwner) {
    bed->Staff("target", AccountStatus::Admin, "right-pw1");  // signed in from 127.0.0.1
    // Ten wrong guesses are still checked and answered "2". The eleventh attempt is answered "11"
    // even though its password is right, so a throttled guesser learns nothing from it.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(Body("kt_Login", {{"name", "target"}, {"password", "guess"}}, "127.0.7.7"), "2");
    EXPECT_EQ(Body("kt_Login", {{"name", "target"}, {"password", "right-pw1"}}, "127.0.7.7"), "11");
    EXPECT_TRUE(bed->SignIn("target", "right-pw1"));  // the owner's refresh
    // Moves past the lifetime of the remembered password, so the next sign-in has to verify
    // against the stored hash instead of the cache.
    bed->clock().Advance(CredentialCache::kTtlSeconds + 1);
    EXPECT_TRUE(bed->SignIn("target", "right-pw1"));  // and a full check
    EXPECT_EQ(
        Body("kt_Login", {{"name", "target"}, {"password", "right-pw1"}}, "127.0.7.8").substr(0, 7),
        "success");
    // The guesses are now older than the throttle window, so the address that was shut out is
    // served again.
    bed->clock().Advance(LoginThrottle::kWindowSeconds);
    EXPECT_EQ(
        Body("kt_Login", {{"name", "target"}, {"password", "right-pw1"}}, "127.0.7.7").substr(0, 7),
        "success");
}

// Concurrent guesses cannot pass the limit: of 24 at once from one address on one account,
// exactly 10 are checked. The count survives a restart: that address stays shut for the
// account, while the owner is served from theirs.
TEST_P(SignIn, ThrottleIsExactUnderConcurrencyAndSurvivesARestart) {
    // All 24 guesses come from one address. With a smaller share of the hash queue some could be
    // answered "13" for busy, and the exact counts below would not hold.
    bed->Configure([](ServerConfig& config) { config.hashQueuePerAddress = 64; });
    ASSERT_EQ(bed->SignUp("victim", "right-pw1", "Victim"), "success");
    constexpr int kGuesses = 24;
    std::vector<std::string> replies(kGuesses);
    std::vector<std::thread> guessers;
    for (int g = 0; g < kGuesses; ++g)
        guessers.emplace_back([&, g] {
            // Each thread writes only its own element of a vector sized beforehand, so no lock is
            // needed; g is captured by value because the loop goes on changing it.
            replies[g] =
                Body("kt_Login", {{"name", "victim"}, {"password", "guess" + std::to_string(g)}},
                     "127.0.7.9");
        });
    for (auto& guesser : guessers)
        guesser.join();
    std::map<std::string, int> answers;
    for (const auto& reply : replies)
        ++answers[reply];
    // Comparing whole maps also rules out any third kind of reply: 24 guesses must split into 10
    // answered "2" and 14 answered "11".
    EXPECT_EQ(answers, (std::map<std::string, int>{{"2", 10}, {"11", kGuesses - 10}}));

    bed->Reopen();
    // The right password is refused here, so the count must have come back from the storage after
    // the reopening.
    EXPECT_EQ(Body("kt_Login", {{"name", "victim"}, {"password", "right-pw1"}}, "127.0.7.9"), "11");
    EXPECT_TRUE(bed->SignIn("victim", "right-pw1"));  // from 127.0.0.1
}

TEST_P(SignIn, RefreshSignInWritesNothingAndFollowsPasswordChanges) {
    const auto first = bed->Player("refresh", "first-pw1");
    const auto before = bed->storage().FindByName("refresh");
    // The clock has to move between the two sign-ins; otherwise a rewritten lastLogin would hold
    // the same time and go unnoticed.
    bed->clock().Advance(5);
    const auto again = bed->SignIn("refresh", "first-pw1");
    ASSERT_TRUE(again);
    EXPECT_EQ(bed->storage().FindByName("refresh")->lastLogin, before->lastLogin);
    // A changed password is seen at once although the old one was verified a moment ago.
    ASSERT_EQ(Body("kt_ChangePassword", {{"id", std::to_string(first.id)},
                                         {"password", "first-pw1"},
                                         {"newpassword", "second-pw2"},
                                         {"hash", bed->Sig(std::to_string(first.id))},
                                         {"session", first.session}})
                  .substr(0, 8),
              "success|");
    EXPECT_EQ(Body("kt_Login", {{"name", "refresh"}, {"password", "first-pw1"}}), "2");
    EXPECT_TRUE(bed->SignIn("refresh", "second-pw2"));
}

TEST_P(SignIn, InitAndTimeScripts) {
    // The reply starts with the caller's own address, so a distinct peer is passed to show that it
    // is not a fixed value.
    EXPECT_EQ(bed->Get("/kt_Init.php", "127.0.2.7").body, "127.0.2.7|1.0");
    EXPECT_EQ(bed->Get("/gettime.php").body, "2027-01-15 08:00:00");
    // 61 seconds carry into the minutes: 08:00:00 becomes 08:01:01.
    bed->clock().Advance(61);
    EXPECT_EQ(bed->Get("/gettime.php").body, "2027-01-15 08:01:01");
}

// Parameterized tests run only once their suite is instantiated, so without this line none of the
// tests above would run.
TOFFOLA_ON_BOTH_STORAGES(SignIn);

}  // namespace
}  // namespace Toffola::Server::Testing

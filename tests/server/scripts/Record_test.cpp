/*
 * Saves a player's record through the selectors of kt_DataBase and reads it back by signing in
 * again or by looking in storage. Save builds a full save addressed by login name, and ById
 * changes one field addressed by the numeric ID. Both sign whatever they put in "name" and attach
 * a session token, so the refusal tests can spoil one part at a time.
 */
#include "tests/server/support/AppTest.h"

namespace Toffola::Server::Testing {
namespace {

class Record : public AppTest {
  protected:
    // The token is passed apart from the account so that a test can pair one player's record with
    // another's session.
    AppTestBed::Fields Save(const Protocol::UserRecordLine& who, const std::string& session) {
        return {{"kills", "1500"},     {"deaths", "12"},
                {"score", "33"},       {"Life", "3"},
                {"CheckMessage", "1"}, {"name", who.loginName},
                {"typ", "1"},          {"hash", bed->Sig(who.loginName)},
                {"session", session}};
    }
    // With typ 6 the "name" field holds the account's ID as text, and the signature has to cover
    // that text, not the login name.
    AppTestBed::Fields ById(const Protocol::UserRecordLine& who, const std::string& field,
                            const std::string& value) {
        const std::string id = std::to_string(who.id);
        return {{field, value},
                {"name", id},
                {"typ", "6"},
                {"hash", bed->Sig(id)},
                {"session", who.session}};
    }
};

TEST_P(Record, SavedFieldsComeBackInTheRecordLine) {
    const auto bob = bed->Player("bob");
    ASSERT_EQ(Body("kt_DataBase", Save(bob, bob.session)), "success");
    ASSERT_EQ(Body("kt_DataBase", ById(bob, "coins", "250")), "save");
    // Overwrites the 33 written by the full save. Reading 44 later shows that the single-field
    // change won, while the other saved fields survived it.
    ASSERT_EQ(Body("kt_DataBase", ById(bob, "score", "44")), "save");
    ASSERT_EQ(Body("kt_DataBase", {{"name", "bob"},
                                   {"nick", "Bobby B"},
                                   {"typ", "4"},
                                   {"hash", bed->Sig("bob")},
                                   {"session", bob.session}}),
              "successcn");
    // A fresh sign-in returns the record line, so this checks what was stored and how it is sent
    // back in one step.
    const auto line = bed->SignIn("bob", "secret-pw1");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->kills, 1500);
    EXPECT_EQ(line->deaths, 12);
    EXPECT_EQ(line->score, 44);
    EXPECT_EQ(line->life, 3);
    EXPECT_EQ(line->checkMessage, 1);
    EXPECT_EQ(line->coins, 250);
    EXPECT_EQ(line->nickName, "Bobby B");
}

TEST_P(Record, PlayTimeAccumulates) {
    const auto bob = bed->Player("bob");
    // Each report is added to the total: 30 and then 50 give 80, where overwriting would give 50.
    for (const char* seconds : {"30", "50"})
        ASSERT_EQ(bed->AddPlayTime("bob", bob.session, seconds), "successpt");
    EXPECT_EQ(bed->SignIn("bob", "secret-pw1")->playTime, 80);
    // A negative time would lower the total, so it is refused as malformed.
    EXPECT_EQ(bed->AddPlayTime("bob", bob.session, "-5"), "error: bad request");
}

TEST_P(Record, ChangesNeedALiveSessionOfTheNamedAccount) {
    const auto bob = bed->Player("bob");
    const auto eve = bed->Player("eve");
    // Keeps a valid session, so the missing signature is the only reason left for a refusal.
    auto unsigned_ = Save(bob, bob.session);
    unsigned_.erase("hash");
    auto noSession = Save(bob, bob.session);
    noSession.erase("session");
    struct Case {
        const char* what;
        AppTestBed::Fields fields;
        const char* reply;
    };
    // Order matters: the control comes last and really writes, leaving bob with 1 coin for the
    // check after the loop.
    const Case cases[] = {
        {"no session", noSession, "error: session expired or missing"},
        {"another account's session", Save(bob, eve.session), "error: session expired or missing"},
        {"forged session", Save(bob, std::string(112, 'a')), "error: session expired or missing"},
        {"no signature", unsigned_, "error: bad signature"},
        {"coins with another's session", ById(bob, "coins", "1"), "save"},
    };
    // The last case is the control: bob's own token on bob's ID is accepted.
    for (const auto& c : cases)
        EXPECT_EQ(Body("kt_DataBase", c.fields), c.reply) << c.what;
    // The accepted request again, now with eve's token, so the session alone decides the outcome.
    auto stolen = ById(bob, "coins", "999999");
    stolen["session"] = eve.session;
    EXPECT_EQ(Body("kt_DataBase", stolen), "error: session expired or missing");
    // The 1 comes from the control case and not from the refused 999999. Kills at 0 shows that
    // none of the refused full saves, each carrying 1500, got through.
    EXPECT_EQ(bed->storage().FindByName("bob")->coins, 1);
    EXPECT_EQ(bed->storage().FindByName("bob")->kills, 0);
}

TEST_P(Record, SessionsExpire) {
    const auto bob = bed->Player("bob");
    // Moves the bed's clock instead of waiting; at 25 hours old the token is refused.
    bed->clock().Advance(25 * 3600);
    EXPECT_EQ(Body("kt_DataBase", Save(bob, bob.session)), "error: session expired or missing");
    // Expiry ends the token, not the account: signing in again gives one that can save.
    const auto fresh = bed->SignIn("bob", "secret-pw1");
    EXPECT_EQ(Body("kt_DataBase", Save(bob, fresh->session)), "success");
}

TOFFOLA_ON_BOTH_STORAGES(Record);

}  // namespace
}  // namespace Toffola::Server::Testing

/*
 * Sends broken and SQL-laden form posts to the server's scripts and checks both the reply and that
 * bob's account stays as it was. Most account cases start from Save, a complete signed request,
 * and spoil one field, so the refusal can be put down to that field. Snapshot reads the account
 * straight from storage, before and after, so a change hidden behind an error reply would still
 * show. The suite runs on both storage backends.
 */
#include "tests/server/support/AppTest.h"

namespace Toffola::Server::Testing {
namespace {

class BadInput : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // The base set-up can end without a bed; there is then no server to create accounts on.
        if (!bed) return;
        bob = bed->Player("bob");
        admin = bed->Staff("boss", AccountStatus::Admin);
    }
    // The signature covers the name, so a test that changes the name must sign again to get past
    // that check.
    AppTestBed::Fields Save() {
        return {{"kills", "10"}, {"deaths", "2"},           {"score", "3"},
                {"Life", "4"},   {"CheckMessage", "0"},     {"name", "bob"},
                {"typ", "1"},    {"hash", bed->Sig("bob")}, {"session", bob.session}};
    }
    // Every stored field of bob that a request could change.
    std::string Snapshot() {
        // Bob must exist: the result is used unchecked.
        const auto a = bed->storage().FindByName("bob");
        return a->nickName + "|" + std::to_string(a->kills) + "|" + std::to_string(a->deaths) +
               "|" + std::to_string(a->score) + "|" + std::to_string(a->coins) + "|" +
               std::to_string(a->life) + "|" + std::to_string(a->playTime) + "|" +
               std::to_string(a->status) + "|" + a->passwordHash;
    }
    // Their session values go into the requests that need a signed-in player or staff member.
    Protocol::UserRecordLine bob, admin;
};

TEST_P(BadInput, MalformedRequestsGetAnErrorReplyAndChangeNothing) {
    const std::string before = Snapshot();
    // Takes the fields by value, so each case alters its own copy.
    auto with = [&](AppTestBed::Fields fields, const std::string& key, const std::string& value) {
        fields[key] = value;
        return fields;
    };
    auto without = [&](AppTestBed::Fields fields, const std::string& key) {
        fields.erase(key);
        return fields;
    };
    struct Case {
        const char* script;
        AppTestBed::Fields fields;
        const char* reply;
    };
    // The account, ban and user scripts answer in words, the sign-in ones with the code 10.
    // 99999999999 does not fit 32 bits, and the byte escapes are invalid UTF-8: stray bytes, an
    // overlong slash and a surrogate. The altered name keeps bob's old signature yet expects "bad
    // request", so the text check has to answer before the signature check. Its literal is split
    // because the b would otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"kt_DataBase", without(Save(), "kills"), "error: bad request"},
        {"kt_DataBase", with(Save(), "kills", "12abc"), "error: bad request"},
        {"kt_DataBase", with(Save(), "deaths", "99999999999"), "error: bad request"},
        {"kt_DataBase", with(Save(), "typ", "2"), "error: bad request"},
        {"kt_DataBase", with(Save(), "typ", "x"), "error: bad request"},
        {"kt_DataBase", without(Save(), "typ"), "error: bad request"},
        {"kt_DataBase", with(Save(), "hash", "0123"), "error: bad signature"},
        {"kt_DataBase", with(Save(), "Life", "\xff\xfe"), "error: bad request"},
        {"kt_DataBase",
         with(Save(), "name",
              "bo\xc0\xaf"
              "b"),
         "error: bad request"},
        {"kt_DataBase",
         {{"name", "bob"},
          {"nick", "Bad|Nick"},
          {"typ", "4"},
          {"hash", bed->Sig("bob")},
          {"session", bob.session}},
         "error: bad request"},
        {"kt_DataBase",
         {{"name", "bob"},
          {"nick", "x\ny"},
          {"typ", "4"},
          {"hash", bed->Sig("bob")},
          {"session", bob.session}},
         "error: bad request"},
        {"kt_DataBase",
         {{"name", std::to_string(bob.id)},
          {"typ", "6"},
          {"hash", bed->Sig(std::to_string(bob.id))},
          {"session", bob.session}},
         "error: bad request"},
        {"kt_BanList", {{"typ", "7"}}, "error: bad request"},
        {"kt_BanList", {}, "error: bad request"},
        {"kt_RequestUser", {{"type", "9"}}, "error: bad request"},
        {"kt_Ban",
         {{"name", "bob"}, {"type", "4"}, {"hash", bed->Sig("bob")}},
         "error: bad request"},
        {"kt_Ban",
         {{"name", "bob"},
          {"status", "7"},
          {"type", "3"},
          {"hash", bed->Sig("bob")},
          {"staff", "boss"},
          {"session", admin.session}},
         "error: bad request"},
        {"kt_ResetPassword", {{"name", "bob"}, {"step", "3"}}, "10"},
        {"kt_ChangePassword", {{"id", "one"}, {"password", "a"}, {"newpassword", "b"}}, "10"},
        {"kt_Login", {{"name", "bob"}, {"password", "\xed\xa0\x80"}}, "10"},
        {"kt_Register", {{"name", "x"}}, "10"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Body(c.script, c.fields), c.reply) << c.script;
        // Compared after each case, so a change is reported with the script that made it.
        EXPECT_EQ(Snapshot(), before) << c.script;
    }
    // An unknown script is 404; a known one asked for with GET is 405.
    EXPECT_EQ(bed->Post("kt_Nothing", {}).status, 404);
    EXPECT_EQ(bed->Get("/kt_Login.php").status, 405);
}

TEST_P(BadInput, SqlMetacharactersAreOnlyText) {
    const std::string before = Snapshot();
    // Combines a closing quote, a second statement, a comment mark, a backslash and the LIKE
    // wildcards.
    const std::string nasty = "1'); DROP TABLE accounts; --\"\\%_*";
    for (const auto& [key, value] : Save()) {
        // A wrong hash or session would be refused for its own sake and say nothing about the SQL.
        // For the same reason a changed name is signed afresh below.
        if (key == "hash" || key == "session") continue;
        auto fields = Save();
        fields[key] = nasty;
        if (key == "name") fields["hash"] = bed->Sig(nasty);
        EXPECT_NE(Body("kt_DataBase", fields), "success") << key;
    }
    EXPECT_EQ(Snapshot(), before);
    // Login treats the quoted text as an ordinary name and answers 1, not the 10 for malformed
    // input, while sign-up refuses such a name with 10.
    EXPECT_EQ(Body("kt_Login", {{"name", "bob' OR '1'='1"}, {"password", "' OR '1'='1"}}), "1");
    EXPECT_EQ(bed->SignUp("x' OR 1=1 --", "pass-word1", "Nick"), "10");
    // Where free text is allowed it is stored and returned exactly as sent.
    ASSERT_EQ(Body("kt_Support", {{"name", bob.nickName},
                                  {"title", nasty},
                                  {"content", nasty + "!"},
                                  {"type", "1"},
                                  {"hash", bed->Sig(bob.nickName)},
                                  {"session", bob.session}}),
              "success");
    // Staff read the message back as title, content, an empty field, type and nick. The text holds
    // no bar, so the fields stay distinct.
    EXPECT_EQ(Body("kt_Support", {{"name", "dev"},
                                  {"type", "3"},
                                  {"hash", bed->Sig("dev")},
                                  {"staff", "boss"},
                                  {"session", admin.session}}),
              nasty + "|" + nasty + "!||1|bob nick\n");
    // Signing in needs the accounts table and bob's password intact.
    EXPECT_TRUE(bed->SignIn("bob", "secret-pw1"));
}

TOFFOLA_ON_BOTH_STORAGES(BadInput);

}  // namespace
}  // namespace Toffola::Server::Testing

/*
 * Sends broken and hostile requests to the scripts and checks that they are refused and leave the
 * stored data as it was. The first fixture uses hand-picked cases with exact replies; the second
 * takes a catalogue of valid requests and breaks them one field at a time. Both turn the stored
 * state into text with Snapshot before and after, so a single comparison covers many fields. In
 * the second, signing in comes before building a request, and building before the snapshot,
 * because requests carry session values and building may itself store something.
 */
#include <functional>
#include <regex>
#include <set>

#include "protocol/ReplyText.h"
#include "tests/server/support/AppTest.h"

namespace Toffola::Server::Testing {
namespace {

class BadInput : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // The base set-up can leave bed empty, and the calls below would then dereference nothing.
        if (!bed) return;
        bob = bed->Player("bob");
        admin = bed->Staff("boss", AccountStatus::Admin);
    }
    AppTestBed::Fields Save() {
        // The signature covers the name alone, so another field can be broken while the hash still
        // fits and the refusal is due to that field.
        return {{"kills", "10"}, {"deaths", "2"},           {"score", "3"},
                {"Life", "4"},   {"CheckMessage", "0"},     {"name", "bob"},
                {"typ", "1"},    {"hash", bed->Sig("bob")}, {"session", bob.session}};
    }
    // Every stored field of bob that a request could change.
    std::string Snapshot() {
        // The separators keep neighbouring numbers apart: 1 kill and 23 deaths read "1|23", which
        // 12 and 3 cannot produce.
        const auto a = bed->storage().FindByName("bob");
        return a->nickName + "|" + std::to_string(a->kills) + "|" + std::to_string(a->deaths) +
               "|" + std::to_string(a->score) + "|" + std::to_string(a->coins) + "|" +
               std::to_string(a->life) + "|" + std::to_string(a->playTime) + "|" +
               std::to_string(a->status) + "|" + a->passwordHash;
    }
    Protocol::UserRecordLine bob, admin;
};

TEST_P(BadInput, MalformedRequestsGetAnErrorReplyAndChangeNothing) {
    const std::string before = Snapshot();
    // Takes the fields by value and returns the changed copy, so a case differs from the valid
    // request in just one field.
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
    // The number 99999999999 is far above 2147483647, the largest signed 32-bit value. The bytes
    // ff and fe do not occur in UTF-8, c0 af is an overlong form of a slash, and ed a0 80 encodes
    // a surrogate, so a decoder must refuse them all. That name literal is split because "\xafb"
    // would be read as one longer escape. The name also no longer fits its hash, yet the expected
    // reply is "bad request", so the text is checked before the signature. A nick may hold neither
    // "|" nor a line break, which separate fields and rows in replies.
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
        // Compared after every case, so a failure names the script that made the change.
        EXPECT_EQ(Snapshot(), before) << c.script;
    }
    EXPECT_EQ(bed->Post("kt_Nothing", {}).status, 404);
    EXPECT_EQ(bed->Get("/kt_Login.php").status, 405);
}

TEST_P(BadInput, SqlMetacharactersAreOnlyText) {
    const std::string before = Snapshot();
    // Closes a string and a statement, opens a comment, and carries a double quote, a backslash
    // and the LIKE wildcards, so pasting it into a query unescaped would show.
    const std::string nasty = "1'); DROP TABLE accounts; --\"\\%_*";
    for (const auto& [key, value] : Save()) {
        // A broken hash or session is refused by itself, which would say nothing about how the
        // value is handled.
        if (key == "hash" || key == "session") continue;
        auto fields = Save();
        fields[key] = nasty;
        // The hash is made from the name, so it has to be made anew, or the request would stop at
        // the signature and the name would not get further.
        if (key == "name") fields["hash"] = bed->Sig(nasty);
        EXPECT_NE(Body("kt_DataBase", fields), "success") << key;
    }
    EXPECT_EQ(Snapshot(), before);
    // Pasted into a query, the condition would be true for every row. Compared as text it matches
    // no account, and the sign-in is refused.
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
    // The list is made of fields split by "|", so the expected title and content go through
    // EscapeField before they are compared.
    EXPECT_EQ(Body("kt_Support", {{"name", "dev"},
                                  {"type", "3"},
                                  {"hash", bed->Sig("dev")},
                                  {"staff", "boss"},
                                  {"session", admin.session}}),
              Protocol::ReplyText::EscapeField(nasty) + "|" +
                  Protocol::ReplyText::EscapeField(nasty + "!") + "||1|bob nick\n");
    // Signing in with the old password shows that the accounts are still there and the password is
    // unchanged.
    EXPECT_TRUE(bed->SignIn("bob", "secret-pw1"));
}

TOFFOLA_ON_BOTH_STORAGES(BadInput);

// Every request of the catalogue, valid as built; the hostile-field test breaks one field at a
// time. `subject` gives the signature subject from the fields (none: the request is unsigned).
struct CatalogueRequest {
    const char* what;
    const char* script;
    // A function and not ready-made fields, because sessions, account IDs, ticket IDs and reset
    // keys are known only once the case is about to run.
    std::function<AppTestBed::Fields()> build;
    std::function<std::string(const AppTestBed::Fields&)> subject;
    // An empty marker is found in any reply, so such a request is held only to not answering with
    // an error.
    const char* marker;              // in the reply to the valid request
    bool writes;                     // a broken request must not get the marker either
    std::set<std::string> freeText;  // stored as typed: only invalid UTF-8 must be refused
    std::set<std::string> ignored;   // fields the server does not read
};

class HostileFields : public AppTest {
  protected:
    // The valid reset and change requests set this same password again, so carl can still sign in
    // for the cases after them.
    static constexpr const char* kCarlPassword = "Carl-pass-Wd7";

    void SetUp() override {
        AppTest::SetUp();
        if (!bed) return;
        ASSERT_EQ(bed->SignUp("carl", kCarlPassword, "Carl", false, "carl@example.com"), "success");
        bed->Player("bob");
        bed->Staff("boss", AccountStatus::Admin);
    }

    // Fresh sessions each time: a case may have revoked the earlier ones.
    void SignInAll() {
        // Must run before a request is built, since Mine and AsStaff copy the sessions stored
        // here.
        bob = *bed->SignIn("bob", "secret-pw1");
        boss = *bed->SignIn("boss", "staff-pw1");
        carl = *bed->SignIn("carl", kCarlPassword);
    }

    // Everything stored that a request could change (sign-in times aside).
    std::string Snapshot() {
        std::string text;
        // The name newbie belongs to the sign-up case: its "absent" line would turn into a record
        // if a broken sign-up created the account.
        for (const char* name : {"bob", "boss", "carl", "newbie"}) {
            const auto a = bed->storage().FindByName(name);
            if (!a) {
                text += std::string(name) + " absent\n";
                continue;
            }
            // The key hashes are included, so a refused request that still stored a new reset key
            // would be noticed.
            for (const auto* field :
                 {&a->loginName, &a->nickName, &a->passwordHash, &a->email, &a->message,
                  &a->savedIp, &a->friends, &a->verifyKeyHash, &a->resetKeyHash})
                text += *field + "|";
            // The elements of a braced list must share one type here, hence the casts.
            for (const long long value :
                 {a->id, static_cast<long long>(a->active), static_cast<long long>(a->status),
                  a->generation, a->kills, a->deaths, a->score, a->coins, a->life, a->checkMessage,
                  a->playTime, a->resetExpires})
                text += std::to_string(value) + "|";
            text += "\n";
        }
        // Bans and tickets are kept apart from the account records, so a stray one would not show
        // in the part above.
        for (const auto& entry : bed->storage().BanList())
            text += "ban " + entry.user + "|" + entry.reason + "|" + entry.ip + "\n";
        for (const auto kind : {TicketKind::Support, TicketKind::Bug})
            for (const auto& ticket : bed->storage().OpenTickets(kind))
                text += "ticket " + std::to_string(ticket.id) + "|" + ticket.title + "|" +
                        ticket.reply + "\n";
        return text;
    }

    AppTestBed::Fields Mine(const Protocol::UserRecordLine& who, AppTestBed::Fields fields) {
        // The fields come in by value, so the caller's map stays as it was; an existing session
        // entry is overwritten.
        fields["session"] = who.session;
        return fields;
    }
    AppTestBed::Fields AsStaff(AppTestBed::Fields fields) {
        // Names the staff account beside its session, because the name field of these requests
        // holds the target or a fixed word and not the person asking.
        fields["staff"] = "boss";
        fields["session"] = boss.session;
        return fields;
    }
    // The ID of carl's open ticket of that script, submitted now when there is none.
    std::string OpenTicketId(const std::string& script) {
        const AppTestBed::Fields check{
            {"name", "Carl"}, {"type", "2"}, {"hash", bed->Sig("Carl")}, {"session", carl.session}};
        // A reply of at least four fields describes an open ticket, with its ID in the fourth.
        // Anything shorter means there is none, so one is submitted and the question asked again;
        // "0" is the answer if that fails too.
        auto fields = Protocol::ReplyText::SplitFields(Body(script, check));
        if (fields.size() < 4) {
            Body(script, {{"name", "Carl"},
                          {"title", "Lost coins"},
                          {"content", "My coins went missing yesterday"},
                          {"type", "1"},
                          {"hash", bed->Sig("Carl")},
                          {"session", carl.session}});
            fields = Protocol::ReplyText::SplitFields(Body(script, check));
        }
        return fields.size() >= 4 ? fields[3] : "0";
    }
    std::string MailedResetKey() {
        std::smatch key;
        // The match points into the mail text, so the list must live in a variable until the key
        // has been copied out. The last mail is the one searched, and without a key the result is
        // empty.
        const auto mails = bed->OutboxMails();
        if (mails.empty() || !std::regex_search(mails.back(), key, std::regex("LS-[A-Za-z0-9]+")))
            return "";
        return key.str();
    }

    std::vector<CatalogueRequest> Catalogue();

    Protocol::UserRecordLine bob, boss, carl;
};

std::vector<CatalogueRequest> HostileFields::Catalogue() {
    using F = AppTestBed::Fields;
    // Reads the subject from the fields at the moment of signing, so a broken value is signed as
    // it stands. An absent field gives an empty subject.
    const auto field = [](const char* name) {
        return [name](const F& f) { return f.count(name) ? f.at(name) : ""; };
    };
    // For requests signed over a fixed word whatever the fields say: breaking the name there
    // leaves the hash made from "dev".
    const auto fixed = [](const char* subject) {
        return [subject](const F&) { return std::string(subject); };
    };
    // An empty function tests as false, which tells the test to add no hash.
    const std::function<std::string(const F&)> unsigned_;
    // The order matters, because each valid request is carried out and later ones meet its
    // effects. The ban questions expect "no" and so stand before the bans, a ticket is submitted
    // before staff look for it, and a ban is set before it is lifted. Add a new request where the
    // state it needs already exists.
    std::vector<CatalogueRequest> catalogue = {
        {"sign in", "kt_Login",
         [&] {
             return F{{"name", "carl"}, {"password", kCarlPassword}};
         },
         unsigned_, "success", true},
        {"sign up",
         "kt_Register",
         [&] {
             // The signature covers name and password joined with nothing between them: "newbie"
             // and "pass-word9" give "newbiepass-word9".
             return F{{"name", "newbie"},
                      {"nick", "Newbie"},
                      {"password", "pass-word9"},
                      {"kills", "0"},
                      {"deaths", "1"},
                      {"score", "0"},
                      {"coins", "0"},
                      {"email", "new@example.com"},
                      {"multiemail", "0"},
                      {"emailVerification", "1"},
                      {"uIP", "127.0.0.1"}};
         },
         [](const F& f) { return f.at("name") + f.at("password"); },
         "success",
         true,
         {"password"},
         {"uIP"}},
        {"reset key",
         "kt_ResetPassword",
         [&] {
             // This step signs the email address, while the step that uses the key signs the name.
             return F{{"name", "carl"}, {"email", "carl@example.com"}, {"key", ""}, {"step", "1"}};
         },
         field("email"),
         "success",
         true,
         {},
         {"key"}},
        {"reset with key",
         "kt_ResetPassword",
         [&] {
             // Requests a key first so that one is in the outbox. This happens while the request
             // is built, before the snapshot, so the stored key hash does not count as a change.
             Body("kt_ResetPassword", {{"name", "carl"},
                                       {"email", "carl@example.com"},
                                       {"step", "1"},
                                       {"hash", bed->Sig("carl@example.com")}});
             return F{{"name", "carl"},
                      {"password", kCarlPassword},
                      {"key", MailedResetKey()},
                      {"step", "2"}};
         },
         field("name"),
         "success",
         true,
         {"password"}},
        {"change password",
         "kt_ChangePassword",
         [&] {
             // The old and the new password are equal. The new one alone is free text: the hostile
             // text would be a valid new password, but as the old one it does not match and must
             // be refused.
             return Mine(carl, {{"id", std::to_string(carl.id)},
                                {"password", kCarlPassword},
                                {"newpassword", kCarlPassword}});
         },
         field("id"),
         "success",
         true,
         {"newpassword"}},
        {"save record", "kt_DataBase",
         [&] {
             return Mine(bob, {{"kills", "10"},
                               {"deaths", "2"},
                               {"score", "3"},
                               {"Life", "4"},
                               {"CheckMessage", "0"},
                               {"name", "bob"},
                               {"typ", "1"}});
         },
         field("name"), "success", true},
        {"play time", "kt_DataBase",
         [&] {
             return Mine(bob, {{"playTime", "30"}, {"name", "bob"}, {"typ", "3"}});
         },
         field("name"), "successpt", true},
        {"nick", "kt_DataBase",
         [&] {
             return Mine(bob, {{"name", "bob"}, {"nick", "Bobby"}, {"typ", "4"}});
         },
         field("name"), "successcn", true},
        {"coins", "kt_DataBase",
         [&] {
             // Here the name field holds the account ID as text. This request and the score one
             // share type 6, and the field they carry tells them apart.
             return Mine(bob, {{"coins", "120"}, {"name", std::to_string(bob.id)}, {"typ", "6"}});
         },
         field("name"), "save", true},
        {"score", "kt_DataBase",
         [&] {
             return Mine(bob, {{"score", "33"}, {"name", std::to_string(bob.id)}, {"typ", "6"}});
         },
         field("name"), "save", true},
        {"gems by staff", "kt_DataBase",
         [&] {
             return AsStaff({{"name", "bob"}, {"score", "70"}, {"type", "1"}});
         },
         field("name"), "update", true},
        {"ranking", "kt_Ranking",
         [&] {
             // Not a write, so a broken request may still be answered with the marker; the stored
             // data must stay the same all the same.
             return F{{"top", "100"}};
         },
         unsigned_, "|", false},
        {"ban list", "kt_BanList",
         [&] {
             return AsStaff({{"typ", "0"}});
         },
         unsigned_, "", false},
        {"is banned", "kt_BanList",
         [&] {
             return F{{"typ", "1"}, {"name", "bob"}};
         },
         unsigned_, "no", false},
        {"lookup ban check", "kt_RequestUser",
         [&] {
             return F{{"typ", "2"}, {"name", "bob"}};
         },
         unsigned_, "no", false},
        {"lookup", "kt_RequestUser",
         [&] {
             return AsStaff({{"type", "2"}, {"name", "bob"}});
         },
         unsigned_, "bob", false},
        {"statistics", "kt_RequestUser",
         [&] {
             return F{{"type", "3"}};
         },
         unsigned_, "info", false},
    };
    for (const char* script : {"kt_Support", "kt_Bugs"}) {
        // Captured by copy below, because the builders run after this function has returned and a
        // reference to a local would then dangle. Members are reached through this, which lives as
        // long as the test.
        const std::string name = script;
        catalogue.push_back({"submit",
                             script,
                             [this] {
                                 return Mine(carl, {{"name", "Carl"},
                                                    {"title", "Lost coins"},
                                                    {"content", "My coins went missing today"},
                                                    {"type", "1"}});
                             },
                             field("name"),
                             "success",
                             true,
                             {"title", "content"}});
        catalogue.push_back({"check", script,
                             [this] {
                                 return Mine(carl, {{"name", "Carl"}, {"type", "2"}});
                             },
                             field("name"), "reply", false});
        catalogue.push_back({"staff list", script,
                             [this] {
                                 // The marker is the title sent by the submit request, so this one
                                 // depends on the valid submit having run before it.
                                 return AsStaff({{"name", "dev"}, {"type", "3"}});
                             },
                             fixed("dev"), "Lost coins", false});
        catalogue.push_back({"staff reply",
                             script,
                             [this, name] {
                                 return AsStaff({{"name", "dev"},
                                                 {"id", OpenTicketId(name)},
                                                 {"reply", "Found them"},
                                                 {"type", "4"}});
                             },
                             fixed("dev"),
                             "success",
                             true,
                             {"reply"}});
        if (name == "kt_Support")
            catalogue.push_back(
                {"close", script,
                 [this, name] {
                     return Mine(carl,
                                 {{"name", "Carl"}, {"id", OpenTicketId(name)}, {"type", "5"}});
                 },
                 field("name"), "success", true});
    }
    const auto banOf = [this](const char* target) {
        // Shared by the ban from staff and the ban of one's own account, which differ in the
        // target and in whose session is added.
        return F{{"name", target},
                 {"reason", "cheating"},
                 {"myIP", "127.0.0.5"},
                 {"mBy", "Admin"},
                 {"type", "1"}};
    };
    catalogue.push_back({"role", "kt_Ban",
                         [this] {
                             return AsStaff({{"name", "bob"}, {"status", "2"}, {"type", "3"}});
                         },
                         field("name"), "update", true});
    catalogue.push_back({"ban by staff",
                         "kt_Ban",
                         [this, banOf] { return AsStaff(banOf("bob")); },
                         field("name"),
                         "success",
                         true,
                         {"reason", "myIP", "mBy"}});
    catalogue.push_back({"lift ban", "kt_Ban",
                         [this] {
                             return AsStaff({{"name", "bob"}, {"type", "2"}});
                         },
                         field("name"), "success", true});
    // Last in the list, because carl signs in at the start of every case and is banned once this
    // one has run.
    catalogue.push_back({"ban own account",
                         "kt_Ban",
                         [this, banOf] { return Mine(carl, banOf("carl")); },
                         field("name"),
                         "success",
                         true,
                         {"reason", "myIP", "mBy"}});
    return catalogue;
}

// One field at a time of every request gets SQL metacharacters or invalid UTF-8 (the session and
// staff fields too; the signature is made over the broken fields, so the value reaches the
// handler). Nothing is stored, no write succeeds, and each request still works untouched after.
TEST_P(HostileFields, EveryFieldOfEveryRequestChangesNothing) {
    const std::string sql = "1'); DROP TABLE accounts; --\"\\%_*";
    // The byte c3 opens a two-byte character, but 28 is a plain bracket and cannot continue it; ff
    // is not valid anywhere in UTF-8.
    const std::string badUtf8 = "ok\xc3\x28\xff";
    for (const auto& request : Catalogue()) {
        const std::string where = std::string(request.script) + " " + request.what;
        bed->clock().Advance(16 * 60);  // past the failed sign-in window of the previous case
        SignInAll();
        // Built once per case, after signing in. Some builders send requests of their own, so the
        // snapshot has to come after this line.
        auto base = request.build();
        const auto sign = [&](AppTestBed::Fields fields) {
            if (request.subject) fields["hash"] = bed->Sig(request.subject(fields));
            return fields;
        };
        const std::string before = Snapshot();
        for (const auto& [name, value] : base) {
            if (request.ignored.count(name)) continue;
            for (const std::string* hostile : {&sql, &badUtf8}) {
                // Free text may hold SQL characters and would rightly be stored, so such a field
                // gets the invalid UTF-8 alone.
                if (hostile == &sql && request.freeText.count(name)) continue;
                // Starts from the valid fields again, so a refusal is due to this one value and
                // not to one broken earlier.
                auto fields = base;
                fields[name] = *hostile;
                const auto reply = bed->Post(request.script, sign(fields));
                // A refusal must be an answer the server chose to give; a status of 500 or more
                // would mean that the value made a handler fail.
                EXPECT_LT(reply.status, 500) << where << " " << name;
                // The empty marker is left out, as it would be found in any reply. Read requests
                // are left out too, since a broken one may still get a normal answer.
                if (request.writes && *request.marker) {
                    EXPECT_EQ(reply.body.find(request.marker), std::string::npos)
                        << where << " " << name << ": " << reply.body;
                }
                EXPECT_EQ(Snapshot(), before) << where << " " << name;
            }
        }
        // The valid request goes last because it changes the stored data and can use up a key or a
        // ticket. Its success also shows that the refusals above came from the broken field and
        // not from a request that was never valid.
        const std::string reply = Body(request.script, sign(base));
        EXPECT_NE(reply.find(request.marker), std::string::npos) << where << ": " << reply;
        // Catches an error reply where the marker is empty and the check above accepts any text.
        EXPECT_NE(reply.rfind("error", 0), 0u) << where << ": " << reply;
    }
}

TOFFOLA_ON_BOTH_STORAGES(HostileFields);

}  // namespace
}  // namespace Toffola::Server::Testing

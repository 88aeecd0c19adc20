/*
 * Drives the moderation selectors by posting request fields through Body, then checks the exact
 * reply text and, where a reply alone proves little, the stored record. SetUp gives every test an
 * admin, a moderator and an ordinary player, each with a session token. As signs a request for a
 * target and BanOf builds a ban on top of it, so a test only varies who acts and with which token.
 * Bans, roles and gems are changed first and read back afterwards, so the order of requests inside
 * a test matters.
 */
#include "protocol/ReplyText.h"
#include "tests/server/support/AppTest.h"

namespace Toffola::Server::Testing {
namespace {

class Moderation : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // Returning from the base SetUp does not stop this one, so a missing bed has to be caught
        // here before it is dereferenced.
        if (!bed) return;
        admin = bed->Staff("boss", AccountStatus::Admin);
        mod = bed->Staff("keeper", AccountStatus::Moderator);
        player = bed->Player("player");
    }

    // A moderation request on `target` acting as `actor` (no actor: no staff fields at all).
    AppTestBed::Fields As(const Protocol::UserRecordLine* actor, AppTestBed::Fields fields,
                          const std::string& target) {
        // Name and signature both belong to the target, never to the actor. The signature
        // therefore says nothing about who is asking; only the staff and session pair does.
        fields["name"] = target;
        fields["hash"] = bed->Sig(target);
        if (actor) {
            fields["staff"] = actor->loginName;
            fields["session"] = actor->session;
        }
        return fields;
    }
    // Type 1 places a ban. Tests that look at the ban list rely on the reason, address and "mBy"
    // values given here.
    AppTestBed::Fields BanOf(const Protocol::UserRecordLine* actor, const std::string& target) {
        return As(
            actor,
            {{"reason", "cheating"}, {"myIP", "127.0.113.9"}, {"mBy", "Admin"}, {"type", "1"}},
            target);
    }

    // Copies taken at SetUp. Their tokens stay as issued even after a test bans or demotes the
    // account, which is how the tests present an old token.
    Protocol::UserRecordLine admin, mod, player;
};

TEST_P(Moderation, StaffBanUnbanRoleAndGems) {
    // Both roles run the same steps on the same player, so each pass has to leave the player
    // unbanned and back at status 0 for the next one.
    for (const auto* actor : {&admin, &mod}) {
        ASSERT_EQ(Body("kt_Ban", BanOf(actor, "player")), "success");
        EXPECT_TRUE(bed->storage().FindByName("player")->IsBanned());
        EXPECT_EQ(Body("kt_BanList", {{"typ", "1"}, {"name", "player"}}), "yes");
        EXPECT_EQ(Body("kt_RequestUser", {{"typ", "2"}, {"name", "player"}}), "yes");
        // Type 2 lifts the ban and needs neither a reason nor an address.
        ASSERT_EQ(Body("kt_Ban", As(actor, {{"mBy", "Admin"}, {"type", "2"}}, "player")),
                  "success");
        EXPECT_EQ(Body("kt_BanList", {{"typ", "1"}, {"name", "player"}}), "no");
        // Type 3 writes the role and answers "update", where banning and unbanning answer
        // "success".
        ASSERT_EQ(Body("kt_Ban", As(actor, {{"status", "2"}, {"type", "3"}}, "player")), "update");
        EXPECT_EQ(bed->storage().FindByName("player")->status, 2);
        ASSERT_EQ(Body("kt_Ban", As(actor, {{"status", "0"}, {"type", "3"}}, "player")), "update");
        // Staff edits to the score select with "type", while a player's own save to the same
        // script selects with "typ".
        ASSERT_EQ(Body("kt_DataBase", As(actor, {{"score", "777"}, {"type", "1"}}, "player")),
                  "update");
        EXPECT_EQ(bed->storage().FindByName("player")->score, 777);
    }
}

TEST_P(Moderation, RefusedWithoutALiveStaffSession) {
    auto forged = As(&admin, {{"score", "1"}, {"type", "1"}}, "player");
    forged["session"] = player.session;  // a player's token under a staff name
    // The name and token match here, but the account holds no staff role.
    auto asPlayer = As(&player, {{"score", "1"}, {"type", "1"}}, "player");
    // A correct signature for the target with no staff name and no token.
    const AppTestBed::Fields hashOnly = As(nullptr, {{"score", "1"}, {"type", "1"}}, "player");
    // All three get the same reply, so the caller cannot tell a wrong token from a missing role.
    for (const auto& fields : {forged, asPlayer, hashOnly})
        EXPECT_EQ(Body("kt_DataBase", fields), "error: not permitted");
    // A player may not change a role, not even their own.
    EXPECT_EQ(Body("kt_Ban", As(&player, {{"status", "1"}, {"type", "3"}}, "player")),
              "error: not permitted");
    EXPECT_EQ(Body("kt_Ban", As(nullptr, {{"mBy", "Admin"}, {"type", "2"}}, "player")),
              "error: not permitted");
    // Banning someone else needs staff: the player's own session names the player, not "mod".
    auto banOther = BanOf(nullptr, "keeper");
    // Without a staff field the request counts as a ban of one's own account, so the token is
    // checked against "keeper" and the reply speaks of the session instead of permission.
    banOther["session"] = player.session;
    EXPECT_EQ(Body("kt_Ban", banOther), "error: session expired or missing");
    // A refusal must also leave the data alone: the score and role stay 0, and the moderator keeps
    // status 2.
    EXPECT_EQ(bed->storage().FindByName("player")->score, 0);
    EXPECT_EQ(bed->storage().FindByName("player")->status, 0);
    EXPECT_EQ(bed->storage().FindByName("keeper")->status, 2);

    // A staff account that lost its role loses its powers with the same token.
    ASSERT_EQ(Body("kt_Ban", As(&admin, {{"status", "0"}, {"type", "3"}}, "keeper")), "update");
    // The moderator's token was issued before the demotion, so this passes only if the role is
    // looked up on each request and not remembered from sign-in.
    EXPECT_EQ(Body("kt_Ban", BanOf(&mod, "player")), "error: not permitted");
}

TEST_P(Moderation, BanRevokesSessionsAndSelfBanNeedsOwnSession) {
    // A ban without staff fields is allowed when the session belongs to the banned account itself.
    auto self = BanOf(nullptr, "player");
    self["session"] = player.session;
    ASSERT_EQ(Body("kt_Ban", self), "success");
    // This token was valid for the ban one step earlier; the ban itself ended it.
    EXPECT_EQ(bed->AddPlayTime("player", player.session, "5"), "error: session expired or missing");
    // Signing in still works (the record shows the ban) but the new token changes nothing.
    const auto banned = bed->SignIn("player", "secret-pw1");
    ASSERT_TRUE(banned);
    // Status 3 is how a banned account appears in the record line.
    EXPECT_EQ(banned->userStatus, 3);
    EXPECT_EQ(bed->AddPlayTime("player", banned->session, "5"),
              "error: session expired or missing");
    // A complete, correctly signed save, so the token is the only thing left to refuse. The values
    // are non-zero so that a write would show in the kills check below.
    EXPECT_EQ(Body("kt_DataBase", {{"kills", "9"},
                                   {"deaths", "9"},
                                   {"score", "9"},
                                   {"Life", "9"},
                                   {"CheckMessage", "0"},
                                   {"name", "player"},
                                   {"typ", "1"},
                                   {"hash", bed->Sig("player")},
                                   {"session", banned->session}}),
              "error: session expired or missing");
    EXPECT_EQ(bed->storage().FindByName("player")->kills, 0);
}

// A player's own ban names the address the server sees and the server's "banned by": a
// throwaway account cannot shut out another address or write its own text into the notice.
// Staff bans keep the address and text they name.
TEST_P(Moderation, OwnBanRecordsTheConnectionsAddressAndTheServersBannedBy) {
    auto self = BanOf(nullptr, "player");
    self["session"] = player.session;
    // Both values differ from what the server should record, so either one showing up in the list
    // would mean the request was believed.
    self["myIP"] = "127.0.113.77";
    self["mBy"] = "The management";
    ASSERT_EQ(Body("kt_Ban", self, "127.0.8.8"), "success");
    // A second account is needed because the first is already banned, and the two bans have to
    // appear side by side in one list.
    bed->Player("staffed");
    auto byStaff = BanOf(&admin, "staffed");
    byStaff["mBy"] = "Moderation team";
    ASSERT_EQ(Body("kt_Ban", byStaff), "success");
    // The admin sees every address. The first row shows the connection's address and "Admin", the
    // second the address and text the staff member gave.
    EXPECT_EQ(Body("kt_BanList", {{"typ", "0"}, {"staff", "boss"}, {"session", admin.session}}),
              "result\nplayer|cheating|127.0.8.8|Admin\nstaffed|cheating|127.0.113.9|Moderation "
              "team\n");
    // Asking from the claimed address reveals nothing, since no ban was recorded against it. Both
    // address fields come back blank.
    EXPECT_EQ(Body("kt_BanList", {{"typ", "0"}}, "127.0.113.77"),
              "result\nplayer|cheating||Admin\nstaffed|cheating||Moderation team\n");
}

TEST_P(Moderation, BanListShowsAddressesOnlyToStaffOrTheirOwner) {
    // With no bans the reply is the word "empty", not a "result" header without rows.
    EXPECT_EQ(Body("kt_BanList", {{"typ", "0"}}), "empty");
    ASSERT_EQ(Body("kt_Ban", BanOf(&admin, "player")), "success");
    const std::string expected = "result\nplayer|cheating|127.0.113.9|Admin\n";
    EXPECT_EQ(Body("kt_BanList", {{"typ", "0"}, {"staff", "boss"}, {"session", admin.session}}),
              expected);
    EXPECT_EQ(Body("kt_BanList", {{"typ", "0"}}, "127.0.113.9"), expected);  // the banned device
    // A stranger still gets the row, with the address blanked and its separators kept, so the line
    // has four fields for every reader.
    EXPECT_EQ(Body("kt_BanList", {{"typ", "0"}}, "127.51.100.1"),
              "result\nplayer|cheating||Admin\n");
    // A token without a staff role is not an error here, unlike in the other staff requests: the
    // caller just gets the public view.
    EXPECT_EQ(Body("kt_BanList", {{"typ", "0"}, {"staff", "player"}, {"session", player.session}},
                   "127.51.100.1"),
              "result\nplayer|cheating||Admin\n");
}

TEST_P(Moderation, LookupIsForStaffOnly) {
    // Gives the player a score of 12, so that the lookup below has a recognisable value in its
    // fifth field.
    ASSERT_EQ(Body("kt_DataBase", As(&admin, {{"score", "12"}, {"type", "1"}}, "player")),
              "update");
    const auto fields = Protocol::ReplyText::SplitFields(
        Body("kt_RequestUser",
             {{"name", "player"}, {"type", "2"}, {"staff", "keeper"}, {"session", mod.session}}));
    // Stops the test on a short or long reply before the fields are compared one by one.
    ASSERT_EQ(fields.size(), 10u);
    EXPECT_EQ(fields, (std::vector<std::string>{"success", "player", "0", "1", "12", "127.0.0.1",
                                                "0", "0", "player nick", "0"}));
    // The signature is absent too, but the reply is about permission.
    EXPECT_EQ(Body("kt_RequestUser", {{"name", "player"}, {"type", "2"}}), "error: not permitted");
    EXPECT_EQ(
        Body("kt_RequestUser",
             {{"name", "player"}, {"type", "2"}, {"staff", "player"}, {"session", player.session}}),
        "error: not permitted");
    // Only staff learn that a name does not exist.
    EXPECT_EQ(
        Body("kt_RequestUser",
             {{"name", "ghost"}, {"type", "2"}, {"staff", "boss"}, {"session", admin.session}}),
        "error: not found");
}

TEST_P(Moderation, Statistics) {
    // The ban is placed before the clock moves, so it has to be counted by its state and not by
    // its age.
    ASSERT_EQ(Body("kt_Ban", BanOf(&admin, "player")), "success");
    // Two days put the sign-ins made in SetUp outside the one-day window, leaving only the account
    // created next inside it.
    bed->clock().Advance(2 * 24 * 3600);
    bed->Player("fresh");
    // The total of 90 in the reply comes from this single report, as nobody else has played.
    ASSERT_EQ(bed->AddPlayTime("fresh", bed->SignIn("fresh", "secret-pw1")->session, "90"),
              "successpt");
    // Four players, one signed in within a day, one banned, 90 seconds played in all.
    EXPECT_EQ(Body("kt_RequestUser", {{"type", "3"}}), "info|4|1|1|90");
}

TOFFOLA_ON_BOTH_STORAGES(Moderation);

}  // namespace
}  // namespace Toffola::Server::Testing

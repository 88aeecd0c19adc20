/*
 * Takes support tickets and bug reports through their life: a player opens one, staff list and
 * answer it, and the player reads the answer and closes it. Mine builds requests signed as a
 * player and AsStaff builds those of a staff session, and the "type" field picks the step. IDs are
 * read from replies or storage and fed into later requests, so each test follows the order open,
 * check, answer, close. The replay tests add a packed attachment to a bug report and check what is
 * kept and what is refused.
 */
#include "protocol/ReplayPacking.h"
#include "protocol/ReplyText.h"
#include "tests/server/support/AppTest.h"

namespace Toffola::Server::Testing {
namespace {

// The same selectors serve support tickets and bug reports.
class Tickets : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        if (!bed) return;
        player = bed->Player("player");
        other = bed->Player("other");
        admin = bed->Staff("boss", AccountStatus::Admin);
    }
    // Players are named here by nick, not by login name, and the signature covers the nick. The
    // session has to belong to the account with that nick.
    AppTestBed::Fields Mine(const Protocol::UserRecordLine& who, AppTestBed::Fields fields) {
        fields["name"] = who.nickName;
        fields["hash"] = bed->Sig(who.nickName);
        fields["session"] = who.session;
        return fields;
    }
    // The signed name is just "dev"; the right to act comes from the staff name and its token.
    AppTestBed::Fields AsStaff(AppTestBed::Fields fields) {
        fields["name"] = "dev";
        fields["hash"] = bed->Sig("dev");
        fields["staff"] = admin.loginName;
        fields["session"] = admin.session;
        return fields;
    }

    Protocol::UserRecordLine player, other, admin;
};

TEST_P(Tickets, BothSidesOfTicketsAndBugReports) {
    // Each pass ends with the ticket closed, so the second script also starts from an empty list.
    for (const char* script : {"kt_Support", "kt_Bugs"}) {
        SCOPED_TRACE(script);
        EXPECT_EQ(Body(script, Mine(player, {{"type", "2"}})), "empty");
        ASSERT_EQ(Body(script, Mine(player, {{"title", "Lost gems"},
                                             {"content", "I lost my gems today"},
                                             {"type", "1"}})),
                  "success");
        // Type 2 returns the player's own ticket as "reply", content, answer and ID.
        const auto check =
            Protocol::ReplyText::SplitFields(Body(script, Mine(player, {{"type", "2"}})));
        ASSERT_EQ(check.size(), 4u);
        EXPECT_EQ(check[0], "reply");
        EXPECT_EQ(check[1], "I lost my gems today");
        // The answer field is present but blank until staff reply, so the ID stays in the fourth
        // place.
        EXPECT_EQ(check[2], "");
        const std::string id = check[3];

        // The other player sees nothing of it and cannot close it.
        EXPECT_EQ(Body(script, Mine(other, {{"type", "2"}})), "empty");
        // Someone else's ticket is reported as not found, the same as one that does not exist.
        EXPECT_EQ(Body(script, Mine(other, {{"id", id}, {"type", "5"}})), "error: not found");
        // Naming the author's nick with one's own session is refused.
        auto impostor = Mine(other, {{"type", "2"}});
        // The nick is replaced and signed again, so the signature is valid and only the session
        // gives the caller away.
        impostor["name"] = player.nickName;
        impostor["hash"] = bed->Sig(player.nickName);
        EXPECT_EQ(Body(script, impostor), "error: not permitted");

        // Staff get one line per open ticket: title, content, answer, ID and the author's nick.
        EXPECT_EQ(Body(script, AsStaff({{"type", "3"}})),
                  "Lost gems|I lost my gems today||" + id + "|player nick\n");
        ASSERT_EQ(Body(script, AsStaff({{"id", id}, {"reply", "Restored them"}, {"type", "4"}})),
                  "success");
        // Answering does not close the ticket; the player still sees it, now with the answer,
        // until they close it.
        EXPECT_EQ(Body(script, Mine(player, {{"type", "2"}})),
                  "reply|I lost my gems today|Restored them|" + id);

        ASSERT_EQ(Body(script, Mine(player, {{"id", id}, {"type", "5"}})), "success");
        EXPECT_EQ(Body(script, Mine(player, {{"type", "2"}})), "empty");
        // An empty staff list is an empty body, while a player with no ticket gets the word
        // "empty".
        EXPECT_EQ(Body(script, AsStaff({{"type", "3"}})), "");
    }
}

// Any text a player or staff member types is kept whole: line breaks, "|", backslashes and
// UTF-8. The reply lines carry it escaped, so they keep their fields and lines.
TEST_P(Tickets, TextWithLineBreaksAndBarsIsStoredWholeAndEscapedInTheReplies) {
    using Protocol::ReplyText;
    const std::string title = "Gems | coins";
    // Holds every character that could break the reply format, plus a two-byte and a three-byte
    // UTF-8 sequence. "\r\n" is there to show that line endings are not normalised.
    const std::string content = "Line one\nline two | Zo\xC3\xAB \xE2\x9C\x93 back\\slash\r\nend";
    const std::string answer = "Done:\n1) restored\n2) sorry | thanks";
    // Pairs each script with its storage kind, so the stored ticket can be read directly.
    for (const auto& [script, kind] :
         {std::pair{"kt_Support", TicketKind::Support}, std::pair{"kt_Bugs", TicketKind::Bug}}) {
        SCOPED_TRACE(script);
        ASSERT_EQ(
            Body(script, Mine(player, {{"title", title}, {"content", content}, {"type", "1"}})),
            "success");
        const auto stored = bed->storage().OpenTickets(kind);
        ASSERT_EQ(stored.size(), 1u);
        // Storage holds the text as typed; escaping belongs to the replies alone.
        EXPECT_EQ(stored[0].title, title);
        EXPECT_EQ(stored[0].content, content);
        const std::string id = std::to_string(stored[0].id);

        const auto lines = ReplyText::SplitLines(Body(script, AsStaff({{"type", "3"}})));
        // The content has two line breaks, so an unescaped reply would split into several lines
        // here and the bar in the title would add a field below.
        ASSERT_EQ(lines.size(), 1u);
        const auto fields = ReplyText::SplitFields(lines[0]);
        ASSERT_EQ(fields.size(), 5u) << lines[0];
        EXPECT_EQ(ReplyText::UnescapeField(fields[0]), title);
        EXPECT_EQ(ReplyText::UnescapeField(fields[1]), content);
        EXPECT_EQ(fields[3], id);

        ASSERT_EQ(Body(script, AsStaff({{"id", id}, {"reply", answer}, {"type", "4"}})), "success");
        const auto check = ReplyText::SplitFields(Body(script, Mine(player, {{"type", "2"}})));
        ASSERT_EQ(check.size(), 4u);
        EXPECT_EQ(ReplyText::UnescapeField(check[1]), content);
        EXPECT_EQ(ReplyText::UnescapeField(check[2]), answer);
        EXPECT_EQ(check[3], id);
        // Closing leaves no open bug report behind, which the check at the end of the test depends
        // on.
        ASSERT_EQ(Body(script, Mine(player, {{"id", id}, {"type", "5"}})), "success");
    }
    // NUL is the one character refused, with nothing stored.
    EXPECT_EQ(Body("kt_Bugs", Mine(player, {{"title", "Crash"},
                                            {"content", std::string("before\0after", 12)},
                                            {"type", "1"}})),
              "error: bad request");
    // The length of 12 given above (6 + 1 + 5) keeps the NUL and what follows it inside the
    // string; a plain literal would have ended at "before".
    EXPECT_TRUE(bed->storage().OpenTickets(TicketKind::Bug).empty());
}

TEST_P(Tickets, StaffSelectorsNeedAStaffSession) {
    ASSERT_EQ(
        Body("kt_Support",
             Mine(player, {{"title", "Help"}, {"content", "Something broke here"}, {"type", "1"}})),
        "success");
    auto list = AsStaff({{"type", "3"}});
    // Swaps in a real account with its own live token, so only the missing staff role can cause
    // the refusal.
    list["staff"] = player.loginName;
    list["session"] = player.session;
    EXPECT_EQ(Body("kt_Support", list), "error: not permitted");
    // Correctly signed as "dev" but with no staff session, which is not enough to answer a ticket.
    auto hashOnly = AsStaff({{"id", "1"}, {"reply", "x"}, {"type", "4"}});
    hashOnly.erase("staff");
    hashOnly.erase("session");
    EXPECT_EQ(Body("kt_Support", hashOnly), "error: not permitted");
    EXPECT_EQ(Body("kt_Support", Mine(player, {{"title", "t"}, {"content", "c"}})),
              "error: bad request");
    // An unknown type is refused as malformed and not as a question of permission.
    EXPECT_EQ(Body("kt_Support", Mine(player, {{"type", "9"}})), "error: bad request");
}

// A bug report may carry a replay: kept beside it as it was sent, for staff alone to download.
TEST_P(Tickets, ABugReportKeepsItsReplayForStaffToDownload) {
    using Protocol::ReplayPacking;
    // Long and repetitive, so packing changes it clearly and the download can be told apart from
    // the plain text.
    const std::string replay = "{\"replay\":1}\n" + std::string(5000, 'x') + "\n";
    const std::string packed = ReplayPacking::Pack(replay);
    ASSERT_EQ(Body("kt_Bugs", Mine(player, {{"title", "Stuck"},
                                            {"content", "The board froze after a swap"},
                                            {"replay", packed},
                                            {"type", "1"}})),
              "success");
    // The fourth field is the report's ID. at() throws on a shorter reply, so a failed check ends
    // the test instead of reading past the end.
    const auto id =
        Protocol::ReplyText::SplitFields(Body("kt_Bugs", Mine(player, {{"type", "2"}}))).at(3);
    const std::string downloaded = Body("kt_Bugs", AsStaff({{"id", id}, {"type", "6"}}));
    // The download is the same packed text that was sent, with no repacking on the way.
    EXPECT_EQ(downloaded, packed);
    std::string error;
    EXPECT_EQ(ReplayPacking::Unpack(downloaded, error), replay) << error;
    // Even the author cannot fetch the replay back.
    EXPECT_EQ(Body("kt_Bugs", Mine(player, {{"id", id}, {"type", "6"}})), "error: not permitted");
    // Support tickets keep none, and a report sent without one has none.
    ASSERT_EQ(Body("kt_Support", Mine(player, {{"title", "Gems"},
                                               {"content", "Where did my gems go?"},
                                               {"replay", packed},
                                               {"type", "1"}})),
              "success");
    const auto ticket =
        Protocol::ReplyText::SplitFields(Body("kt_Support", Mine(player, {{"type", "2"}}))).at(3);
    // The ticket was accepted with its replay field, but nothing was kept from it.
    EXPECT_EQ(Body("kt_Support", AsStaff({{"id", ticket}, {"type", "6"}})), "error: not found");
    ASSERT_EQ(Body("kt_Bugs",
                   Mine(other,
                        {{"title", "Slow"}, {"content", "The map scrolls slowly"}, {"type", "1"}})),
              "success");
    const auto plain =
        Protocol::ReplyText::SplitFields(Body("kt_Bugs", Mine(other, {{"type", "2"}}))).at(3);
    EXPECT_EQ(Body("kt_Bugs", AsStaff({{"id", plain}, {"type", "6"}})), "error: not found");
}

// A replay that is too large, expands without end or is not what it claims is refused with an
// error reply; the report's text is kept without it.
TEST_P(Tickets, ARefusedReplayKeepsTheReportsText) {
    using Protocol::ReplayPacking;
    const std::string whole = ReplayPacking::Pack(std::string(3000, 'y'));
    // Each case fails at a different point. The oversized one is four characters over the 40960
    // limit, so its length still suits base64. The bomb packs 8388608 bytes, far over the 1048576
    // allowed when expanded. The cut stream keeps about half, rounded down to a multiple of four
    // (60 characters would give 28), so it still decodes but stops early. "AAAAAAAA" decodes to
    // bytes that form no stream.
    const struct {
        const char* name;
        std::string replay;
        const char* reason;
    } cases[] = {
        {"oversized", std::string(ReplayPacking::kMaxPacked + 4, 'A'),
         "the replay is larger than 40960 bytes packed"},
        {"bomb", ReplayPacking::Pack(std::string(8 << 20, 'a')),
         "the replay expands beyond 1048576 bytes"},
        {"not base64", "@@@@", "the replay is not base64"},
        {"cut stream", whole.substr(0, whole.size() / 8 * 4),
         "the replay is not a whole deflated stream"},
        {"no stream", "AAAAAAAA", "the replay is not a whole deflated stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Even the 8 MiB bomb has to be small when packed, so it is stopped by the expansion limit
        // and not by its size on arrival.
        ASSERT_LT(c.replay.size(), 64u * 1024);
        // Reports are not closed between cases, so a title of its own lets each be found among the
        // earlier ones.
        const std::string title = std::string("Report ") + c.name;
        // The reply is an error although the report is stored, so the caller learns why the replay
        // was dropped.
        EXPECT_EQ(Body("kt_Bugs", Mine(player, {{"title", title},
                                                {"content", "Something went wrong here"},
                                                {"replay", c.replay},
                                                {"type", "1"}})),
                  std::string("error: replay refused: ") + c.reason);
        const auto check =
            Protocol::ReplyText::SplitFields(Body("kt_Bugs", Mine(player, {{"type", "2"}})));
        ASSERT_EQ(check.size(), 4u);
        EXPECT_EQ(check[1], "Something went wrong here");
        // The content is the same in every case; finding this title is what proves that this
        // report was kept.
        EXPECT_NE(Body("kt_Bugs", AsStaff({{"type", "3"}})).find(title), std::string::npos);
        EXPECT_EQ(Body("kt_Bugs", AsStaff({{"id", check[3]}, {"type", "6"}})), "error: not found");
    }
}

TOFFOLA_ON_BOTH_STORAGES(Tickets);

}  // namespace
}  // namespace Toffola::Server::Testing

/*
 * Exercises LoginUserInfo, the record of one account, from its starting values through reading a
 * server line to booking played results. A line is split into fields first and then handed to
 * ParseFullData, which takes all of it or refuses it and leaves the record alone. The later tests
 * build on a parsed record to show what goes into a form, how results add up, and whose numbers
 * win when a newer line arrives.
 */
#include <gtest/gtest.h>

#include "accounts/LoginUserInfo.h"
#include "protocol/ReplyText.h"

namespace Toffola::Accounts {
namespace {

using Protocol::ReplyText;
using Status = LoginUserInfo::Status;

// Uses the splitter from ReplyText, which keeps empty fields, because the record finds its values
// by position.
std::vector<std::string> Line(const std::string& text) {
    return ReplyText::SplitFields(text);
}

// Sixteen fields with the session last; the friends share one field and are separated by slashes.
const std::string kWhole =
    "success|walker|Walker Nick|640|4|12|3725|2|17|anna/bo|90|10.0.0.9|3|1|Hello there|tok.en";

TEST(LoginUserInfo, FreshRecord) {
    const LoginUserInfo u;
    EXPECT_EQ(u.Kills, 0);
    // Unlike the other counters, deaths start at one.
    EXPECT_EQ(u.Deaths, 1);
    EXPECT_EQ(u.Score, 0);
    EXPECT_EQ(u.Coins, 0);
    EXPECT_EQ(u.Life, 5);
    EXPECT_EQ(u.CheckMessage, 0);
    EXPECT_EQ(u.PlayTime, 0);
    EXPECT_EQ(u.ID, 0);
    EXPECT_TRUE(u.FriendList.empty());
    EXPECT_EQ(u.UserStatus, Status::NormalUser);
}

TEST(LoginUserInfo, ParseFullDataFillsEveryFieldAndKeepsTheSession) {
    LoginUserInfo u;
    ASSERT_TRUE(u.ParseFullData(Line(kWhole)));
    EXPECT_EQ(u.LoginName, "walker");
    EXPECT_EQ(u.NickName, "Walker Nick");
    EXPECT_EQ(u.Kills, 640);
    EXPECT_EQ(u.Deaths, 4);
    EXPECT_EQ(u.Score, 12);
    EXPECT_EQ(u.PlayTime, 3725);
    // Role 2 in the line reads as Moderator, which also counts as staff.
    EXPECT_EQ(u.UserStatus, Status::Moderator);
    EXPECT_TRUE(u.IsStaff());
    EXPECT_EQ(u.ID, 17);
    EXPECT_EQ(u.FriendList, (std::vector<std::string>{"anna", "bo"}));
    EXPECT_EQ(u.Coins, 90);
    EXPECT_EQ(u.SavedIP, "10.0.0.9");
    EXPECT_EQ(u.Life, 3);
    EXPECT_EQ(u.CheckMessage, 1);
    EXPECT_EQ(u.Message, "Hello there");
    EXPECT_EQ(u.Session, "tok.en");
    EXPECT_EQ(u.IP, "");  // set by the sign-in screen, not the line
}

TEST(LoginUserInfo, AnEmptyFriendFieldLeavesTheListAsItWas) {
    const std::string empty = "success|walker|Walker Nick|0|1|0|0|0|17||0|10.0.0.9|5|0||tok";
    LoginUserInfo fresh;
    ASSERT_TRUE(fresh.ParseFullData(Line(empty)));
    EXPECT_TRUE(fresh.FriendList.empty());
    LoginUserInfo known;
    // The line with the empty friend field must not wipe a list that is already known, so anna
    // stays.
    known.FriendList = {"anna"};
    ASSERT_TRUE(known.ParseFullData(Line(empty)));
    EXPECT_EQ(known.FriendList, std::vector<std::string>{"anna"});
    // A list that is not empty replaces the old one instead of adding to it, so anna is gone
    // afterwards.
    known.SetFriends("x/y/z");
    EXPECT_EQ(known.FriendList, (std::vector<std::string>{"x", "y", "z"}));
    known.SetFriends("");
    EXPECT_EQ(known.FriendList.size(), 3u);
}

TEST(LoginUserInfo, AMalformedLineIsRefusedAndChangesNothing) {
    // Apart from the short rows, each line has the fifteen fields a record needs and one fault: a
    // misspelled first word, a number with a letter, a role outside 0 to 3, a number too large for
    // an int, or an empty number.
    const char* bad[] = {
        "success|walker|Walker Nick|640|4|12|3725|2|17|anna/bo|90|10.0.0.9|3|1",  // 14 fields
        "succes|walker|Walker Nick|640|4|12|3725|2|17|anna/bo|90|10.0.0.9|3|1|Hi",
        "success|walker|Walker Nick|6x0|4|12|3725|2|17|anna/bo|90|10.0.0.9|3|1|Hi",
        "success|walker|Walker Nick|640|4|12|3725|4|17|anna/bo|90|10.0.0.9|3|1|Hi",  // role 4
        "success|walker|Walker Nick|640|4|12|3725|-1|17|anna/bo|90|10.0.0.9|3|1|Hi",
        "success|walker|Walker Nick|99999999999|4|12|3725|2|17||90|10.0.0.9|3|1|Hi",
        "success|walker|Walker Nick||4|12|3725|2|17||90|10.0.0.9|3|1|Hi",
        "success",
        "",
    };
    for (const char* text : bad) {
        LoginUserInfo u;
        // The login name stands before the broken numbers in the line, so a parser that stored
        // values while still reading would replace this one before it failed.
        u.LoginName = "kept";
        u.Kills = 7;
        EXPECT_FALSE(u.ParseFullData(Line(text))) << text;
        EXPECT_EQ(u.LoginName, "kept");
        EXPECT_EQ(u.Kills, 7);
    }
    // Without the session field the record still reads (an older server).
    LoginUserInfo u;
    // Fifteen fields are the least that is accepted, and both the friends and the message may be
    // empty.
    EXPECT_TRUE(u.ParseFullData(Line("success|w|n|1|2|3|4|0|5||6|ip|7|0|")));
    EXPECT_EQ(u.Session, "");
}

TEST(LoginUserInfo, AddDataSetNewDataAndUpdate) {
    LoginUserInfo u;
    ASSERT_TRUE(u.ParseFullData(Line(kWhole)));
    Platform::WebForm form;
    u.AddData(form);
    // Only these five values are added, in this order and with this mixed spelling of the names.
    EXPECT_EQ(form.Encode(), "kills=640&deaths=4&score=12&Life=3&CheckMessage=1");
    // The arguments are score, kills and deaths to add, not new totals: 12 + 5 = 17, 640 + 100 =
    // 740 and 4 + 1 = 5.
    u.SetNewData(5, 100, 1);
    EXPECT_EQ(u.Score, 17);
    EXPECT_EQ(u.Kills, 740);
    EXPECT_EQ(u.Deaths, 5);

    LoginUserInfo fresh;
    // The line still says 640 kills and a score of 12, but the played record passed along wins
    // with 740 and 17.
    fresh.Update(Line(kWhole), u);
    EXPECT_EQ(fresh.Life, 3);
    EXPECT_EQ(fresh.Score, 17);
    EXPECT_EQ(fresh.Kills, 740);
    EXPECT_EQ(fresh.CheckMessage, 1);
}

TEST(LoginUserInfo, StatusNames) {
    // The names are C strings, so the text has to be compared and not the pointers.
    EXPECT_STREQ(LoginUserInfo::StatusName(Status::NormalUser), "NormalUser");
    EXPECT_STREQ(LoginUserInfo::StatusName(Status::Admin), "Admin");
    EXPECT_STREQ(LoginUserInfo::StatusName(Status::Moderator), "Moderator");
    EXPECT_STREQ(LoginUserInfo::StatusName(Status::Banned), "Banned");
}

}  // namespace
}  // namespace Toffola::Accounts
